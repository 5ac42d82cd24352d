#pragma once

#include "AtomicFile.h"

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

    // Writes `bytes` after what was appended before, so that content made piece by piece never
    // has to be held whole in memory. The reserved size is no limit.
    virtual std::error_code append(std::string_view bytes) = 0;

    // Puts the file, with what was appended, at the target's name. Without `replace` a file that
    // is there by then is never replaced (the result is then std::errc::file_exists); with it an
    // existing file is replaced as the editor's Save replaces it, keeping what the file is.
    virtual std::error_code publishAppended(bool replace) = 0;

    // The whole content at once: appends `bytes` and publishes. Like publishAppended, once per
    // reservation: a retry takes a new one.
    std::error_code publish(std::string_view bytes, bool replace) {
        const std::error_code error = append(bytes);
        return error ? error : publishAppended(replace);
    }
};

// A `size` of 0 reserves no space, for content whose size is not known yet. Nothing, with the
// system's reason in `error`, when the temporary file cannot be made or the space cannot be
// reserved.
std::unique_ptr<ReservedFile> reserveFile(const std::string& path, size_t size,
                                          std::error_code& error);

// As reserveFile, once it is sure that a file already at `path` could be replaced by the user
// running the program (see whyNotReplaceable): a refusal then comes before any work is done.
inline std::unique_ptr<ReservedFile> reserveReplaceableFile(const std::string& path, size_t size,
                                                            std::error_code& error) {
    error = whyNotReplaceable(path);
    return error ? nullptr : reserveFile(path, size, error);
}
