#pragma once

#include <chrono>

// The steady clock as milliseconds since the first call: what the preview window and the
// virtual light's window play by, unless a test gives them a clock of its own.
std::chrono::milliseconds millisecondsSinceStart();
