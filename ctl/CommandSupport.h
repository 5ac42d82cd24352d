#pragma once

#include "Commands.h"
#include "Transfer.h"

#include <string>

// Pieces that the upload and download commands share.

// "upload failed: no reply to the write of slot 38", with EXIT_LIGHT_FAILED.
int transferFailed(Console& console, const std::string& what, const TransferResult& result);

// The size a sequence file can have at most, for reserving its space before it exists.
size_t largestSequenceFileSize();

// An empty file name is a usage error rather than a file that cannot be opened.
int refuseEmptyName(Console& console, const std::string& command);
