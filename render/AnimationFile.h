#pragma once

#include <string>

#include "GifAnimation.h"

namespace render {

// Writes one round of the show as the animated GIF at `path`, frame by frame as the frames are
// made, so that memory stays bounded however long the show and large the scale. The place is
// made sure of before the first frame is drawn, and the file appears whole or not at all, as the
// program's other files do. Without `replace` an existing file is never replaced (the error is
// then std::errc::file_exists). The error carries the system's reason.
EncodedAnimation writeGifAnimation(const std::string& path, const playback::Show& show,
                                   const AnimationOptions& options, bool replace,
                                   const FrameProgress& progress = {});

} // namespace render
