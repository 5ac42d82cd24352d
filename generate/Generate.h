#pragma once

#include "FlashCheck.h"
#include "Generator.h"

#include <string>
#include <vector>

namespace generate {

// What is wrong with settings for `generator`, as one line naming the parameter; empty when they
// fit its declaration and the range lies within the table.
std::string settingsProblem(const GeneratorDeclaration& generator, const Settings& settings);

struct Generated {
    std::vector<playback::FlashStretch> flashes; // of the whole table's show afterwards
    std::string warning;                         // flashWarning's line; empty when none
};

// Writes the pattern into `table` over the settings' range and LEDs only, and with `setLast`
// makes its last slot the last active one; then checks the table's show for flashes. The
// settings must be sound (settingsProblem).
Generated generateInto(SequenceTable& table, const GeneratorDeclaration& generator,
                       const Settings& settings, bool setLast);

} // namespace generate
