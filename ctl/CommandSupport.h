#pragma once

#include "Commands.h"
#include "ReservedFile.h"
#include "Transfer.h"

#include <memory>
#include <string>

// Pieces that the upload and download commands share.

// "upload failed: no reply to the write of slot 38", with EXIT_LIGHT_FAILED.
int transferFailed(Console& console, const std::string& what, const TransferResult& result);
// The light failed `command`: `message`, with EXIT_LIGHT_FAILED. With --verbose the transport's
// line of the system's error ("err 19: No such device") comes first, on standard error too.
int lightFailed(Console& console, const std::string& message, const CommandResult& command);

// The size a sequence file can have at most, for reserving its space before it exists.
size_t largestSequenceFileSize();

// Whether `out` may be written as a new file: its folder exists, it is no folder, and it does not
// exist unless `force` replaces it. EXIT_DONE, or EXIT_FILE_ERROR with its message.
int checkNewOutput(const std::string& out, bool force, Console& console);

// An empty file name is a usage error rather than a file that cannot be opened.
int refuseEmptyName(Console& console, const std::string& command);

// Everything that can be known about a sequence file to be written before its content is: not a
// folder, not there already unless `force`, and room for it, which is reserved. EXIT_DONE with
// `reserved` set, else EXIT_FILE_ERROR with its message.
int reserveSequenceFile(const std::string& name, bool force, Console& console,
                        std::unique_ptr<ReservedFile>& reserved);
// Puts `text` in the reserved file's place; EXIT_DONE, or EXIT_FILE_ERROR with its message,
// `after` appended to it.
int publishSequenceFile(ReservedFile& reserved, const std::string& name, const std::string& text,
                        bool force, Console& console, const std::string& after = "");
