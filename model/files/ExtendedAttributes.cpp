/*
 * Copies the extended attributes of one open file to another, through small wrappers that give the
 * Linux and macOS calls one shape. Each name list and each value is read by asking for its size
 * and then fetching it, asking again if it grew in between. The list of names comes back as one
 * string of NUL-terminated names and is split into separate strings. Copying first removes from
 * the destination every name the source lacks, then sets each of the source's values. On a system
 * without these calls nothing is copied and success is reported.
 */
#include "ExtendedAttributes.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#if defined(__linux__) || defined(__APPLE__)
#include <sys/xattr.h>
#define LUMASTRAND_HAS_XATTR 1
#endif

#ifdef LUMASTRAND_HAS_XATTR

namespace {

// macOS spells the same calls with extra position and option arguments.
#ifdef __APPLE__
ssize_t listNames(int fd, char* list, size_t size) {
    return ::flistxattr(fd, list, size, 0);
}
ssize_t getValue(int fd, const char* name, void* value, size_t size) {
    return ::fgetxattr(fd, name, value, size, 0, 0);
}
int setValue(int fd, const char* name, const void* value, size_t size) {
    return ::fsetxattr(fd, name, value, size, 0, 0);
}
int removeName(int fd, const char* name) {
    return ::fremovexattr(fd, name, 0);
}
#else
ssize_t listNames(int fd, char* list, size_t size) {
    return ::flistxattr(fd, list, size);
}
ssize_t getValue(int fd, const char* name, void* value, size_t size) {
    return ::fgetxattr(fd, name, value, size);
}
int setValue(int fd, const char* name, const void* value, size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
}
int removeName(int fd, const char* name) {
    return ::fremovexattr(fd, name);
}
#endif

// The two codes may share a value on some systems; both are checked so either spelling counts.
bool unsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// Asks for the size, then fetches; ERANGE means the data grew in between, so ask again.
template <typename Fetch> std::optional<std::string> fetchSized(Fetch fetch) {
    for (;;) {
        // A null buffer with size 0 asks only for the length the data needs.
        const ssize_t size = fetch(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string data(size_t(size), '\0');
        const ssize_t got = fetch(data.data(), data.size());
        if (got >= 0) {
            // The fetch may return less than was first reported: a size of 12 followed by 8 bytes
            // fetched yields 8 bytes.
            data.resize(size_t(got));
            return data;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// A file system without extended attributes has none to copy.
std::optional<std::vector<std::string>> namesOf(int fd) {
    const std::optional<std::string> list =
        fetchSized([fd](char* data, size_t size) { return listNames(fd, data, size); });
    if (!list)
        return unsupported(errno) ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::vector<std::string> names;
    // "user.a\0user.b\0" becomes "user.a" and "user.b"; a last name without a closing NUL is still
    // taken whole, as find then returns npos.
    for (size_t start = 0; start < list->size();) {
        const size_t end = list->find('\0', start);
        names.push_back(list->substr(start, end - start));
        start = end == std::string::npos ? list->size() : end + 1;
    }
    return names;
}

} // namespace

bool copyExtendedAttributes(int from, int to) {
    const std::optional<std::vector<std::string>> wanted = namesOf(from);
    const std::optional<std::vector<std::string>> present = namesOf(to);
    if (!wanted || !present)
        return false;
    // Stale names go before new values are set, so a name the new file inherited and the source
    // lacks cannot survive.
    for (const std::string& name : *present)
        if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() &&
            removeName(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : *wanted) {
        const std::optional<std::string> value = fetchSized(
            [&](char* data, size_t size) { return getValue(from, name.c_str(), data, size); });
        if (!value || setValue(to, name.c_str(), value->data(), value->size()) != 0)
            return false;
    }
    return true;
}

#else

// No extended attributes on this system.
bool copyExtendedAttributes(int, int) {
    return true;
}

#endif
