#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <system_error>

// Opens `path` for reading, provided that it is a regular file (or a link to one): nothing for
// a folder, a pipe or a device. The check is made on the opened file itself, so a name that is
// swapped for something else in the meantime cannot make the open wait. A read error later on
// reaches the stream as its bad state. When nothing is opened, `error` says why.
std::unique_ptr<std::streambuf> openRegularFile(const std::string& path, std::error_code& error);

// The reason given for a name that opens but is no regular file (a pipe, a device).
std::error_code notRegularFileError();
