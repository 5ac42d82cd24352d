#pragma once

#include <cstdint>

namespace generate {

// A small generator of our own (splitmix64), so that a seed gives the same pattern on every
// system and with every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}

    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0..bound-1, by the high bits (bound at most 2^32; the bias is far below what shows).
    unsigned below(unsigned bound) { return unsigned(((next() >> 32) * uint64_t(bound)) >> 32); }

    // True in `percent` of the calls.
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    uint64_t state;
};

} // namespace generate
