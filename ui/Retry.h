#pragma once

#include <chrono>
#include <thread>

// Tries `attempt` up to `attempts` times, `pause` apart, until it returns true; whether it did.
template <typename Attempt>
bool succeedsWithinAttempts(Attempt attempt, int attempts, std::chrono::milliseconds pause) {
    for (int tried = 1;; ++tried) {
        if (attempt())
            return true;
        if (tried >= attempts)
            return false;
        std::this_thread::sleep_for(pause);
    }
}
