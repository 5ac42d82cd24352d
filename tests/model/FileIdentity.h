#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>

// Helpers for tests that look at what a file is beyond its bytes.

// The id of an ordinary user, for tests that must not run as root.
constexpr uid_t UNPRIVILEGED_USER = 65534;
constexpr gid_t UNPRIVILEGED_GROUP = 65534;

// Runs `action` in a child process as UNPRIVILEGED_USER and gives its result; only root can.
bool runAsUnprivilegedUser(const std::function<bool()>& action);

std::set<std::string> namesIn(const std::filesystem::path& folder);

// Every extended attribute of the file itself (not of a link's target), ACLs included.
std::map<std::string, std::string> attributesOf(const std::filesystem::path& path);

void setAttribute(const std::filesystem::path& path, const std::string& name,
                  const std::string& value);

// One entry of a POSIX ACL as the kernel stores it in "system.posix_acl_access" or
// "system.posix_acl_default".
struct AclEntry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id = UINT32_MAX; // the user or group of a named entry
};

constexpr uint16_t ACL_OWNER = 0x01, ACL_NAMED_USER = 0x02, ACL_OWNING_GROUP = 0x04,
                   ACL_MASK_ENTRY = 0x10, ACL_OTHERS = 0x20;

// The attribute value of an ACL; entries must come in the kernel's order (by tag, then id).
std::string aclValue(std::initializer_list<AclEntry> entries);
