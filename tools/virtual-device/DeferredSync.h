#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vdev {

// Runs `sync` on a thread of its own at most `delay` after a change was scheduled, however many
// changes follow it, so that a run of changes costs one sync and none of them waits longer.
class DeferredSync {
public:
    DeferredSync(std::function<void()> sync, std::chrono::milliseconds delay);
    // A sync still due runs now.
    ~DeferredSync();
    DeferredSync(const DeferredSync&) = delete;
    DeferredSync& operator=(const DeferredSync&) = delete;

    void schedule();
    // The caller synced itself: nothing is due any more.
    void cancel();
    // Runs a sync that is due now instead of later.
    void flush();

private:
    using Clock = std::chrono::steady_clock;
    void work();

    const std::function<void()> sync;
    const std::chrono::milliseconds delay;
    std::mutex mutex;
    std::condition_variable wake;
    Clock::time_point due;
    bool pending = false;
    bool stopping = false;
    std::thread worker; // started with the first change
};

} // namespace vdev
