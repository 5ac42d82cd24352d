#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The sequences that upload keeps of what the light held before it wrote, one file each, in
// $XDG_STATE_HOME/lumastrand/backups (~/.local/state/lumastrand/backups without it), or in
// %LOCALAPPDATA%\LumaStrand\backups on Windows.

constexpr size_t BACKUPS_KEPT = 20;

// Empty when the system names no folder for it (no home folder).
std::filesystem::path backupFolder();

// "000042-20261217T140503.123Z-hidraw3.lsSeq": the backup's number orders backups as they were
// made, whatever the clock said; the time in UTC and the light's path are for people.
std::string backupName(uint64_t number, std::chrono::system_clock::time_point time,
                       const std::string& lightPath);

// The number of a name that backupName makes, 0 for a name without a number that earlier
// versions made ("20261217T140503.123Z-hidraw3.lsSeq"), nothing for any other name.
std::optional<uint64_t> backupNumber(const std::string& fileName);

// One more than the largest number among the backups in `folder`.
uint64_t nextBackupNumber(const std::filesystem::path& folder);

// The backups in `folder`, newest first; other files there are no backups.
std::vector<std::filesystem::path> listBackups(const std::filesystem::path& folder);

// Removes all but the newest BACKUPS_KEPT.
void pruneBackups(const std::filesystem::path& folder);
