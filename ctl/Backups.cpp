#include "Backups.h"

#include "StateFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace fs = std::filesystem;

namespace {

constexpr size_t LIGHT_NAME_KEEP = 40;

// The last part of the light's path ("hidraw3" of "/dev/hidraw3"), with every character but
// letters, digits, '.' and '-' as '_'.
std::string lightName(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '_';
    return name.substr(0, LIGHT_NAME_KEEP);
}

} // namespace

fs::path backupFolder() {
    const fs::path state = stateFolder();
    return state.empty() ? state : state / "backups";
}

std::string backupName(std::chrono::system_clock::time_point time, const std::string& lightPath) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
    const std::time_t seconds = std::time_t(sinceEpoch.count() / 1000);
    // The tool has one thread, so the shared result of gmtime is safe to copy.
    const std::tm utc = *std::gmtime(&seconds);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", int(sinceEpoch.count() % 1000));
    return std::string(stamp) + millis + "-" + lightName(lightPath) + ".lsSeq";
}

std::vector<fs::path> listBackups(const fs::path& folder) {
    std::vector<fs::path> backups;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().extension() == ".lsSeq" && entry->is_regular_file(error))
            backups.push_back(entry->path());
    std::sort(backups.begin(), backups.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
    return backups;
}

void pruneBackups(const fs::path& folder) {
    const std::vector<fs::path> backups = listBackups(folder);
    std::error_code ignored;
    for (size_t i = BACKUPS_KEPT; i < backups.size(); ++i)
        fs::remove(backups[i], ignored);
}
