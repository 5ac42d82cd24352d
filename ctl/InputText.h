#pragma once

#include <cstddef>
#include <istream>
#include <string>

// The bytes of a file named on the command line, or of standard input for "-", read to the end
// up to `limit` bytes. `error` is the reason it could not be read ("No such file or directory",
// "larger than 1 MiB"); empty on success.
struct InputText {
    std::string bytes;
    std::string error;
};

constexpr size_t SEQUENCE_INPUT_LIMIT = 1 << 20;

InputText readInputText(const std::string& name, std::istream& standardInput,
                        size_t limit = SEQUENCE_INPUT_LIMIT);
