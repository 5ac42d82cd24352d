/*
 * Finds a folder that only the current user can use. privateTemporaryFolder makes a per-user
 * folder under $TMPDIR (only when that is absolute) or /tmp. It then checks what stands there and
 * reports the first failed check through `error`. userRuntimeFolder uses XDG_RUNTIME_DIR when it
 * is absolute and otherwise falls back to that folder.
 */
#include "UserFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

std::string privateTemporaryFolder(std::string& error) {
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary && *temporary == '/' ? temporary : "/tmp") +
                               "/lumastrand-" + std::to_string(::getuid());
    // EEXIST is accepted so the folder from an earlier run is reused; the checks below then decide
    // whether it may be.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    // Someone else may have made it first, to catch or redirect what is kept there.
    struct stat info {};
    // lstat, not stat, so a symbolic link is seen as itself rather than as whatever it points to.
    if (::lstat(folder.c_str(), &info) != 0) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    if (S_ISLNK(info.st_mode)) {
        error = folder + ": is a symbolic link, not a folder";
        return {};
    }
    if (!S_ISDIR(info.st_mode)) {
        error = folder + ": not a folder";
        return {};
    }
    if (info.st_uid != ::getuid()) {
        error = folder + ": belongs to another user (uid " + std::to_string(info.st_uid) + ")";
        return {};
    }
    if ((info.st_mode & 0777) != 0700) {
        char mode[8];
        // For example a folder with mode 0755 is reported as "has mode 0755".
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 0777));
        error = folder + ": has mode " + mode + "; it must be 0700";
        return {};
    }
    return folder;
}

std::string userRuntimeFolder(std::string& error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        return runtime;
    return privateTemporaryFolder(error);
}
