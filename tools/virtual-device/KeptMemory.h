#pragma once

#include <optional>
#include <string>

#include "DeferredSync.h"
#include "UniqueFd.h"
#include "VirtualDevice.h"

namespace vdev {

// The memory of the simulated light, kept in one file that every process serving it shares, as
// they would share one light. Each request is one read-modify-write under an exclusive lock on a
// lock file beside the memory file (the memory file is replaced by rename, so it cannot carry
// the lock itself): the file is read again, changed and replaced, so that no process writes back
// an older copy over another's change.
//
// A change replaces the file before the request is answered, so a process killed after that
// loses nothing. It reaches the disk at the end of an upload (the count write, Play) and
// otherwise within a second: one sync per slot write would make an upload crawl.
//
// A file that cannot be loaded is moved aside, under a name that says so, before anything new
// is written in its place.
class KeptMemory : public StoredStateKeeper {
public:
    // `startMemory`, when given, replaces the kept memory at the first request served, as
    // though it had been uploaded.
    KeptMemory(std::string path, std::optional<StoredState> startMemory = std::nullopt);
    // What is still waiting for the disk gets there now.
    ~KeptMemory() override;

    const std::string& path() const { return memoryPath; }
    // The memory as kept now: the file, or the default memory when there is none yet.
    StoredState current();
    StoredState run(StoredAccess access, const StoredState& state,
                    const std::function<void(StoredState&)>& step) override;
    // Puts what was replaced on the disk (the file and its folder entry).
    void sync() const;
    // The same, only if a change is still waiting for it.
    void flush() { deferredSync.flush(); }

private:
    enum class Read { ok, missing, failed };
    Read read(StoredState& state, std::string& error) const;
    // The kept memory, or the default one when the file is missing or was moved aside. False
    // when a bad file could not be moved aside: nothing may be written then.
    bool readLocked(StoredState& state);
    bool lockFileOpen();
    void warnOnce(const std::string& message);

    const std::string memoryPath;
    std::optional<StoredState> startMemory;
    UniqueFd lockFile;
    bool warned = false;
    DeferredSync deferredSync;
};

} // namespace vdev
