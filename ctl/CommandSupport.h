#pragma once

#include "Commands.h"
#include "Transfer.h"

#include <string>

// Pieces that the upload and download commands share.

// "upload failed: no reply to the write of slot 38", with EXIT_LIGHT_FAILED.
int transferFailed(Console& console, const std::string& what, const TransferResult& result);

// The size a sequence file can have at most, for reserving its space before it exists.
size_t largestSequenceFileSize();

// Whether `out` may be written as a new file: its folder exists, it is no folder, and it does not
// exist unless `force` replaces it. EXIT_DONE, or EXIT_FILE_ERROR with its message.
int checkNewOutput(const std::string& out, bool force, Console& console);

// An empty file name is a usage error rather than a file that cannot be opened.
int refuseEmptyName(Console& console, const std::string& command);
