#pragma once

#include <cstdint>
#include <vector>

#include "LampPicture.h"
#include "Sequencetable.h"

namespace render {

// The whole show as the editor's grid shows it, for READMEs and bug reports: one column for
// each active slot with its number on top, its eight colours below (as the grid paints a
// channel c: c * 16), then its HOLD and FADE digits.
playback::Picture showPicture(const SequenceTable& table);

// The picture as a PNG file's bytes; empty when the encoder fails.
std::vector<uint8_t> pngBytes(const playback::Picture& picture);

} // namespace render
