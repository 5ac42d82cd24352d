#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>

// A file that is made sure of before its content exists: a temporary file in the target's
// folder with the content's size reserved, so that a missing folder, one that may not be
// written, or a full disk shows before any work is done. Publishing gives it the target's name.
// A reservation dropped before it is published leaves nothing behind; where the file system has
// files without a name, neither does a process killed before it publishes.
class ReservedFile {
public:
    virtual ~ReservedFile() = default;

    // Writes `bytes` (at most the reserved size) and puts the file at the target's name. Without
    // `replace` a file that is there by then is never replaced (the result is then
    // std::errc::file_exists); with it an existing file is replaced as the editor's Save replaces
    // it, keeping what the file is.
    virtual std::error_code publish(std::string_view bytes, bool replace) = 0;
};

// A `size` of 0 reserves no space, for content whose size is not known yet. Nothing, with the
// system's reason in `error`, when the temporary file cannot be made or the space cannot be
// reserved.
std::unique_ptr<ReservedFile> reserveFile(const std::string& path, size_t size,
                                          std::error_code& error);
