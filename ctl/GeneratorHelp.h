#pragma once

#include "Parameters.h"

#include <string>

// The generators and their parameters as the tool shows them, all from their declarations:
// the listing of `generators`, its JSON, the section of --help and of the manual page.

// "N", "CODE", "C,C,...": what stands after the option.
std::string parameterValueName(const generate::ParameterDeclaration& parameter);

std::string generatorsText();
std::string generatorsJson();
// One line for each generator: its name, what it makes and its own options.
std::string generatorsUsage();
// The manual page's GENERATORS section, from its .SH line on.
std::string generatorsManual();
