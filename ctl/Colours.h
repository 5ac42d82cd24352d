#pragma once

#include "CommandSet.h"

#include "ColourText.h"

#include <string>
#include <vector>

// The Show Colors record for one colour on all 8 LEDs or exactly 8 colours, each channel sent as
// level * 16 as the editor's preview sends it. `error` is one line when the words do not fit.
struct ShowColours {
    LedColors colors{};
    std::string error;
};
ShowColours parseShowColours(const std::vector<std::string>& words);
