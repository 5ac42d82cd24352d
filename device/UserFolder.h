#pragma once

#include <string>

// Where programs of one user keep the small files they share (a light's lock, a virtual light's
// socket) when no device node can carry them. POSIX only.

// <$TMPDIR or /tmp>/lumastrand-<uid>, made with mode 0700 when missing. Empty, with `error`
// naming the folder and saying why, when it is not a folder, is a symbolic link, belongs to
// someone else or has a mode other than 0700: someone else could then read, plant or replace
// what is kept there.
std::string privateTemporaryFolder(std::string& error);

// $XDG_RUNTIME_DIR when it is set to an absolute path (not checked: the session made it for this
// user), else privateTemporaryFolder.
std::string userRuntimeFolder(std::string& error);
