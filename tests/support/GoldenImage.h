// Comparison of rendered pictures with the reference PNGs committed under
// tests/golden/. Channels may differ by a small tolerance. A failed
// comparison writes <name>.actual.png and <name>.diff.png (differing pixels
// red on a dimmed copy) under VARNELLE_TEST_OUTPUT_DIR (environment, else
// the build's test-output folder). With VARNELLE_UPDATE_GOLDEN=1 in the
// environment a missing reference, or one the picture no longer matches, is
// written instead and the check passes; matching references stay as they are.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace stage {
class Image;
}

namespace stage::test {

/// `name` without extension, e.g. "sprite_opacity".
::testing::AssertionResult matchesGolden(const Image* actual, const std::string& name, int tolerance = 3);

/// For whole screens: compares (and stores) the picture box-filtered down to
/// a quarter of its width and height, so references of full scenes stay small
/// (a 1080 x 1920 screen is kept as 270 x 480). `name` as for matchesGolden.
::testing::AssertionResult matchesGoldenScreen(const Image* actual, const std::string& name,
                                               int tolerance = 8);

/// The folder failed comparisons write to (made when missing).
std::string testOutputDir();

}  // namespace stage::test
