/*
 * Advances one 48-bit state per number drawn, and each result is taken from its high bits.
 */
#include "stage/base/Random.h"

namespace stage {

uint64_t Random48::step() {
    // Wrapping at 64 bits is harmless, as the mask keeps only the low 48.
    state_ = (state_ * 0x5DEECE66DULL + 0xBULL) & ((1ULL << 48) - 1);
    return state_;
}

double Random48::nextDouble() { return static_cast<double>(step()) / static_cast<double>(1ULL << 48); }

long Random48::nextLong() { return static_cast<long>(step() >> 17); }

Random48& Random48::shared() {
    static Random48 generator;
    return generator;
}

}  // namespace stage
