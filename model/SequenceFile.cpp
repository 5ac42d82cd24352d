#include "SequenceFile.h"

#include "AtomicFile.h"
#include "SequenceText.h"

#include <filesystem>
#include <fstream>
#include <system_error>

bool saveSequence(const std::string& path, const SequenceTable& table) {
    return writeFileAtomically(withSequenceExtension(path), formatSequence(table));
}

LoadResult loadSequence(const std::string& path, SequenceTable& table) {
    // Only a regular file (or a link to one) is a sequence file: a folder opens on some systems
    // but cannot be read, and opening a named pipe would wait for a writer that may never come.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return LoadResult::openFailed;
    // Binary mode: a CR before the LF is white space to the reader, so no translation is needed,
    // and the result is the same on every system.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return LoadResult::openFailed;
    return readSequence(in, table);
}

uint8_t hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    return 0;
}

std::string withSequenceExtension(const std::string& path) {
    constexpr bool backslashSeparates = std::filesystem::path::preferred_separator == '\\';
    const std::string separators = backslashSeparates ? "/\\" : "/";
    const size_t lastSeparator = path.find_last_of(separators);
    const size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    const size_t dot = path.rfind('.');
    const bool nameHasDot = dot != std::string::npos && dot >= nameStart;
    return path.substr(0, nameHasDot ? dot : path.size()) + ".lsSeq";
}
