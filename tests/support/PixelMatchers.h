// Comparing single pixels of rendered pictures within a per-channel
// tolerance, printing both colours on failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "stage/base/Color.h"

namespace stage::test {

// Returns an AssertionResult rather than a bool so that EXPECT_TRUE shows the streamed colours
// when it fails.
inline ::testing::AssertionResult pixelNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance = 3) {
    // Every channel, alpha included, must be within the inclusive limit by itself; differences are
    // not summed. With the default 3, an expected 128 accepts 125 to 131 and rejects 132.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rgba(" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
           << "), expected rgba(" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b)
           << "," << int(expected.a) << ") within " << tolerance;
}

}  // namespace stage::test
