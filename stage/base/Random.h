// The 48-bit linear congruential generator of the C library's drand48 family
// (x' = 0x5DEECE66D x + 0xB mod 2^48), seedable, so sequences are reproducible
// across platforms. The process-wide generator is for the main thread;
// anything else keeps its own Random48.
#pragma once

#include <cstdint>

namespace stage {

class Random48 {
public:
    explicit Random48(uint32_t seed = 0) { setSeed(seed); }
    /// srand48: the high 32 bits of the state take the seed, the low 16 bits 0x330E.
    void setSeed(uint32_t seed) { state_ = (static_cast<uint64_t>(seed) << 16) | 0x330E; }
    /// drand48: a double in [0, 1).
    double nextDouble();
    /// lrand48: a non-negative integer in [0, 2^31).
    long nextLong();
    /// A float in [0, 1).
    float nextFloat() { return static_cast<float>(nextDouble()); }
    /// A float in [-1, 1).
    float nextMinus1To1() { return static_cast<float>(nextDouble() * 2.0 - 1.0); }

    /// The process-wide generator.
    static Random48& shared();

private:
    uint64_t step();
    uint64_t state_ = 0;
};

}  // namespace stage
