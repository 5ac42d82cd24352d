/*
 * Finds the file a save should write by following symbolic links one at a time, each relative to a
 * folder descriptor rather than through a longer built path. resolveSaveTarget opens the given
 * path's folder, inspects the name without following it, and on a link opens the destination's
 * folder relative to the current one, repeating until the name is missing or not a link.
 * mayUseInSharedFolder gives the ownership check made before each link is followed.
 */
#include "SaveTarget.h"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The kernel's own limit on the links met while opening one path.
constexpr int MAX_LINK_HOPS = 40;

// Splits at the last slash: "a/b" gives "a", "/b" gives "/", and a name with no slash lives in
// ".".
std::string folderPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string namePart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An absolute `path` ignores `base`. A descriptor that only locates the folder is enough for
// the *at calls, and needs no read permission on it.
UniqueFd openFolder(int base, const std::string& path) {
#ifdef O_PATH
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    return UniqueFd(::openat(base, path.c_str(), flags));
}

// A length filling the buffer may be a cut-off destination, so it is refused with ENAMETOOLONG.
std::optional<std::string> readLink(int folder, const std::string& name) {
    std::array<char, PATH_MAX> buffer;
    const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (length > 0 && size_t(length) == buffer.size())
        errno = ENAMETOOLONG;
    if (length <= 0 || size_t(length) == buffer.size())
        return std::nullopt;
    return std::string(buffer.data(), size_t(length));
}

} // namespace

bool mayUseInSharedFolder(int folder, const struct stat& entry) {
    struct stat folderInfo;
    if (::fstat(folder, &folderInfo) != 0)
        return false;
    const bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
    return !shared || entry.st_uid == ::geteuid() || entry.st_uid == folderInfo.st_uid;
}

std::optional<SaveTarget> resolveSaveTarget(const std::string& path) {
    SaveTarget target{openFolder(AT_FDCWD, folderPart(path)), namePart(path)};
    for (int hops = 0;; ++hops) {
        if (!target.folder || target.name.empty())
            return std::nullopt;
        struct stat info;
        if (::fstatat(target.folder.get(), target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing name is still a target: the save creates it, also at the end of a dangling
            // link.
            if (errno == ENOENT)
                return target;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode))
            return target;
        // hops counts links already followed, so meeting a 41st link fails with ELOOP.
        if (hops == MAX_LINK_HOPS || !mayUseInSharedFolder(target.folder.get(), info)) {
            errno = hops == MAX_LINK_HOPS ? ELOOP : EACCES;
            return std::nullopt;
        }
        const std::optional<std::string> destination = readLink(target.folder.get(), target.name);
        if (!destination)
            return std::nullopt;
        target.folder = openFolder(target.folder.get(), folderPart(*destination));
        target.name = namePart(*destination);
    }
}
