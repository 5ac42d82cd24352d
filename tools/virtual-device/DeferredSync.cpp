/*
 * Collapses a burst of changes into one sync on a worker thread that starts at the first schedule.
 * schedule arms a deadline only when nothing is pending. work sleeps until that deadline, clears
 * pending and runs sync without holding the mutex. cancel drops the pending sync, and flush runs
 * it on the caller's thread.
 */
#include "DeferredSync.h"

namespace vdev {

DeferredSync::DeferredSync(std::function<void()> syncStep, std::chrono::milliseconds syncDelay)
    : sync(std::move(syncStep)), delay(syncDelay) {}

DeferredSync::~DeferredSync() {
    bool due = false;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        due = pending;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
    if (due)
        sync();
}

void DeferredSync::schedule() {
    std::lock_guard lock(mutex);
    // A pending sync keeps its first deadline, so a steady stream of changes still syncs within
    // delay of the first change.
    if (pending)
        return;
    pending = true;
    due = Clock::now() + delay;
    if (!worker.joinable())
        worker = std::thread(&DeferredSync::work, this);
    wake.notify_all();
}

void DeferredSync::cancel() {
    std::lock_guard lock(mutex);
    pending = false;
}

void DeferredSync::flush() {
    {
        std::lock_guard lock(mutex);
        if (!pending)
            return;
        pending = false;
    }
    sync();
}

void DeferredSync::work() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (!pending) {
            wake.wait(lock);
            continue;
        }
        if (Clock::now() < due) {
            wake.wait_until(lock, due);
            continue;
        }
        pending = false;
        // Unlocking lets schedule arm the next sync while this one runs.
        lock.unlock();
        sync();
        lock.lock();
    }
}

} // namespace vdev
