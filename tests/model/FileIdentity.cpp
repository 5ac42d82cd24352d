/*
 * Helpers for tests that look past a file's bytes: running an action as an ordinary user in a
 * forked child, listing a folder's names, reading and setting extended attributes on the path
 * itself without following links, and building the binary value of a POSIX ACL.
 * runAsUnprivilegedUser reports only through the child's exit status, so the action's effects stay
 * in the child except what it leaves on disk.
 */
#include "FileIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <grp.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool runAsUnprivilegedUser(const std::function<bool()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups are dropped first, then the group ids, then the user ids: once the user ids leave
        // root, the process can no longer change its groups. Exit code 2 marks a failed switch,
        // apart from the action's 0 or 1.
        if (::setgroups(0, nullptr) != 0 ||
            ::setresgid(UNPRIVILEGED_GROUP, UNPRIVILEGED_GROUP, UNPRIVILEGED_GROUP) != 0 ||
            ::setresuid(UNPRIVILEGED_USER, UNPRIVILEGED_USER, UNPRIVILEGED_USER) != 0)
            ::_exit(2);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2)
        << "the child could not become the unprivileged user, or died: status " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::map<std::string, std::string> attributesOf(const fs::path& path) {
    std::map<std::string, std::string> attributes;
    std::string list(size_t(65536), '\0');
    const ssize_t listSize = ::llistxattr(path.c_str(), list.data(), list.size());
    EXPECT_GE(listSize, 0) << path;
    // llistxattr fills the buffer with NUL-separated names; each name is read up to its NUL and
    // the walk moves on by its size plus one.
    for (size_t start = 0; listSize > 0 && start < size_t(listSize);) {
        const std::string name = list.c_str() + start;
        std::string value(size_t(65536), '\0');
        const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        EXPECT_GE(size, 0) << path << " " << name;
        // A failed read is clamped to 0, so that attribute is recorded as an empty value.
        value.resize(size_t(std::max<ssize_t>(size, 0)));
        attributes[name] = value;
        start += name.size() + 1;
    }
    return attributes;
}

void setAttribute(const fs::path& path, const std::string& name, const std::string& value) {
    ASSERT_EQ(::lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0)
        << path << " " << name;
}

std::string aclValue(std::initializer_list<AclEntry> entries) {
    std::string value;
    const auto append = [&value](uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value += char((number >> (8 * i)) & 0xFF); // little-endian, whatever the machine
    };
    // Every field is little-endian: a 4-byte version, then 8 bytes per entry (2 for the tag, 2 for
    // the permissions, 4 for the id), so {ACL_OWNER, 6} adds 01 00 06 00 FF FF FF FF and three
    // entries make 28 bytes.
    append(2, 4); // the format's version
    for (const AclEntry& entry : entries) {
        append(entry.tag, 2);
        append(entry.permissions, 2);
        append(entry.id, 4);
    }
    return value;
}
