#pragma once

#include "UniqueFd.h"

#include <optional>
#include <string>
#include <sys/stat.h>

// The name that a save writes, in its open folder: the end of any chain of symbolic links at
// the path the user gave. Later steps work relative to the folder's descriptor, so that they
// never build a path longer than the one given.
struct SaveTarget {
    UniqueFd folder;
    std::string name;
};

// Follows symbolic links as opening the path would: at most 40 of them, and in a sticky
// world-writable folder only a link that belongs to the user or to the folder's owner. The name
// need not exist yet (a dangling link names the file to create). No result when the folder
// cannot be opened, a link cannot be read or may not be followed, or there are too many links.
std::optional<SaveTarget> resolveSaveTarget(const std::string& path);

// The kernel's rules for sticky world-writable folders such as /tmp (protected_symlinks and
// protected_regular): there a symbolic link is followed, and an existing regular file written,
// only when it belongs to the user or to the folder's owner; another user may have put it there
// to make us write a file of ours, or to read what we write.
bool mayUseInSharedFolder(int folder, const struct stat& entry);
