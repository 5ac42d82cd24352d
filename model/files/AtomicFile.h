#pragma once

#include <string>
#include <string_view>
#include <system_error>

// Stores `bytes` as the file at `path` without changing what the file is. A symbolic link at
// `path` is followed (the file it points to is written, the link stays), as far as the system
// would follow it when opening the path.
//
// An existing file that the user may not write is refused. Otherwise the file is replaced
// atomically where the new file can keep the old one's owner, group, mode and extended
// attributes (ACLs included), so that readers see either the old or the new content, never a
// mix. Where a replacement would change the file (another owner, hard links, attributes that
// cannot be copied, a folder the user may not change), the file is written in place instead.
//
// Returns false when the new content could not be stored whole, and then `why` (when given) gets
// the system's reason; after a failed atomic replace an existing file is left exactly as it was.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::error_code* why = nullptr);

// Why writeFileAtomically would refuse the existing file at `path` for the user running the
// program (root included); nothing when it would write it or no file is there. Lets a caller
// refuse before doing the work whose result the file is to hold.
std::error_code whyNotReplaceable(const std::string& path);

#ifndef _WIN32
// Whether the new content is on the disk when the call returns (fsync), or reaches it when the
// system writes it back or the caller syncs it. Either way other processes see the old or the
// new content, and a process that ends after the call loses nothing.
enum class Durability { synced, deferred };

// As above; `synced` is what the two-argument form does.
bool writeFileAtomically(const std::string& path, std::string_view bytes, Durability durability,
                         std::error_code* why = nullptr);
#endif
