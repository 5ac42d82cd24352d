#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// The sequences that upload keeps of what the light held before it wrote, one file each, in
// $XDG_STATE_HOME/lumastrand/backups (~/.local/state/lumastrand/backups without it), or in
// %LOCALAPPDATA%\LumaStrand\backups on Windows.

constexpr size_t BACKUPS_KEPT = 20;

// Empty when the system names no folder for it (no home folder).
std::filesystem::path backupFolder();

// "20261217T140503.123Z-hidraw3.lsSeq": the time in UTC to the millisecond, so that names sort
// by time, and the light's path in characters any file system takes.
std::string backupName(std::chrono::system_clock::time_point time, const std::string& lightPath);

// The backups in `folder`, newest first.
std::vector<std::filesystem::path> listBackups(const std::filesystem::path& folder);

// Removes all but the newest BACKUPS_KEPT.
void pruneBackups(const std::filesystem::path& folder);
