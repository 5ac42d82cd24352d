#pragma once

#include <filesystem>

// The running program's own file, for finding what ships beside it; empty when the system does
// not say.
std::filesystem::path programFile();
