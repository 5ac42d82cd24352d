#include "SequenceFile.h"

#include "AtomicFile.h"
#include "RegularFileInput.h"
#include "SequenceText.h"

#include <filesystem>
#include <istream>

bool saveSequence(const std::string& path, const SequenceTable& table, std::error_code* why) {
    return writeFileAtomically(withSequenceExtension(path), formatSequence(table), why);
}

LoadResult loadSequence(const std::string& path, SequenceTable& table, std::error_code* why) {
    // Only a regular file is a sequence file: a folder cannot be read, and a named pipe would
    // wait for a writer that may never come. Bytes come as they are: a CR before the LF is white
    // space to the reader, so the result is the same on every system.
    std::error_code error;
    const std::unique_ptr<std::streambuf> file = openRegularFile(path, error);
    LoadResult result = LoadResult::openFailed;
    if (file) {
        std::istream in(file.get());
        result = readSequence(in, table);
        if (result == LoadResult::openFailed)
            error = std::make_error_code(std::errc::io_error);
    }
    if (why)
        *why = error;
    return result;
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
