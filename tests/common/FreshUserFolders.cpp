// Linked into every test program that starts the preloaded virtual device or a virtual light, or
// whose simulated lights take their lock files:
// before any test runs, the program gets XDG_RUNTIME_DIR and XDG_STATE_HOME folders of its own,
// so that a light the user has running, and the memory the user keeps, are never reached, however
// the program is started (ctest, or by hand). Children inherit them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FreshUserFolders {
public:
    FreshUserFolders() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumastrand-user-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort(); // running on would reach the user's own light
        folder = pattern;
        const std::string runtime = folder + "/runtime";
        const std::string state = folder + "/state";
        if (::mkdir(runtime.c_str(), 0700) != 0 || ::mkdir(state.c_str(), 0700) != 0)
            std::abort();
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    ~FreshUserFolders() {
        // Not in a forked child that ends through exit(): the folders are its parent's.
        if (::getpid() != owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    std::string folder;
    const pid_t owner = ::getpid();
};

const FreshUserFolders freshUserFolders;

} // namespace
