#pragma once

#include <string>
#include <string_view>

// A JSON string literal, quotes included; bytes of 0x80 and above pass through unchanged (the
// paths hidapi gives are UTF-8 or plain ASCII).
std::string jsonString(std::string_view text);
