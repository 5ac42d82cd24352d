/*
 * Names, finds and trims upload's backup files. backupName writes a zero-padded sequence number, a
 * UTC time stamp with milliseconds and a cleaned light name. backupNumber reads the number back
 * from such names with one regex, and backupsIn uses it to pick backups out of a folder and sort
 * them newest first. nextBackupNumber, listBackups and pruneBackups all build on that sorted list.
 */
#include "Backups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

namespace fs = std::filesystem;

namespace {

// Matches the {0,40} bound on the light name in backupNumber's regex, so every name made here is
// found again.
constexpr size_t LIGHT_NAME_KEEP = 40;

// An unset or empty variable gives an empty path.
fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

// The last part of the light's path ("hidraw3" of "/dev/hidraw3"), with every character but
// letters, digits, '.' and '-' as '_'.
std::string lightName(const std::string& path) {
    // Both separators are searched so that Windows paths work too, and the replaced characters
    // keep the name inside the regex's [A-Za-z0-9._-] class.
    const size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '_';
    return name.substr(0, LIGHT_NAME_KEEP);
}

} // namespace

fs::path backupFolder() {
#ifdef _WIN32
    const fs::path local = fromEnvironment("LOCALAPPDATA");
    return local.empty() ? local : local / "LumaStrand" / "backups";
#else
    // The XDG rule: a relative XDG_STATE_HOME is to be ignored.
    fs::path state = fromEnvironment("XDG_STATE_HOME");
    // HOME is used only when XDG_STATE_HOME is unset, empty or relative; with neither variable,
    // the empty path tells callers there is no folder.
    if (state.empty() || state.is_relative()) {
        const fs::path home = fromEnvironment("HOME");
        if (home.empty())
            return {};
        state = home / ".local" / "state";
    }
    return state / "lumastrand" / "backups";
#endif
}

std::string backupName(uint64_t number, std::chrono::system_clock::time_point time,
                       const std::string& lightPath) {
    using namespace std::chrono;
    // Example: number 42 at 1234 ms after the epoch gives 1 second and 234 milliseconds, so the
    // name starts "000042-19700101T000001.234Z-". Numbers wider than six digits print in full.
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
    const std::time_t seconds = std::time_t(sinceEpoch.count() / 1000);
    // The tool has one thread, so the shared result of gmtime is safe to copy.
    const std::tm utc = *std::gmtime(&seconds);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    char numberAndMillis[48];
    std::snprintf(numberAndMillis, sizeof numberAndMillis, "%06llu-%s.%03dZ-",
                  static_cast<unsigned long long>(number), stamp, int(sinceEpoch.count() % 1000));
    return numberAndMillis + lightName(lightPath) + ".lsSeq";
}

std::optional<uint64_t> backupNumber(const std::string& fileName) {
    static const std::regex name(
        "(?:([0-9]{1,18})-)?[0-9]{8}T[0-9]{6}\\.[0-9]{3}Z-[A-Za-z0-9._-]{0,40}\\.lsSeq");
    std::smatch parts;
    if (!std::regex_match(fileName, parts, name))
        return std::nullopt;
    // Group 1 holds at most 18 digits, so stoull cannot overflow; a name without the number part
    // yields 0.
    return parts[1].matched ? std::stoull(parts[1].str()) : 0;
}

namespace {

struct Backup {
    uint64_t number;
    fs::path path;
};

std::vector<Backup> backupsIn(const fs::path& folder) {
    std::vector<Backup> backups;
    std::error_code error;
    // A folder that is missing or fails to list ends the loop quietly and gives no backups.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::u8string fileName = entry->path().filename().u8string();
        const auto number = backupNumber(std::string(fileName.begin(), fileName.end()));
        std::error_code notRegular;
        // Only regular files with a matching name count, so a folder with a backup's name is
        // skipped.
        if (number && entry->is_regular_file(notRegular))
            backups.push_back({*number, entry->path()});
    }
    // Names without a number come from before numbers, in the order of their times.
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        // Higher numbers come first. Equal numbers, such as the 0 of every unnumbered name, fall
        // back to the file name, whose leading time stamp then sorts newest first.
        return a.number != b.number ? a.number > b.number : a.path.filename() > b.path.filename();
    });
    return backups;
}

} // namespace

uint64_t nextBackupNumber(const fs::path& folder) {
    const std::vector<Backup> backups = backupsIn(folder);
    // An empty folder starts at 1, and a folder of only unnumbered backups also gives 0 + 1 = 1.
    return backups.empty() ? 1 : backups.front().number + 1;
}

std::vector<fs::path> listBackups(const fs::path& folder) {
    std::vector<fs::path> paths;
    for (Backup& backup : backupsIn(folder))
        paths.push_back(std::move(backup.path));
    return paths;
}

void pruneBackups(const fs::path& folder) {
    const std::vector<fs::path> backups = listBackups(folder);
    std::error_code ignored;
    // The list is newest first, so every entry from index BACKUPS_KEPT on is older than the kept
    // ones; a removal that fails is skipped.
    for (size_t i = BACKUPS_KEPT; i < backups.size(); ++i)
        fs::remove(backups[i], ignored);
}
