// Small pictures made in code for image, texture and sprite tests, so the
// tests need no asset files.
#pragma once

#include <string>

#include "support/TestEnvironment.h"  // scratchFolder

namespace stage {
class Image;
}

namespace stage::test {

/// A `size` x `size` picture (straight alpha, rows top-down) in quadrants:
/// top-left red, top-right green, bottom-left blue, bottom-right white, with
/// a 2-pixel half-transparent (alpha 128) yellow border. Caller owns it.
Image* newQuadrantImage(int size = 32);

/// Writes a picture to a fresh file under the test output folder; returns
/// its absolute path.
std::string writeTempPicture(const Image* image, const std::string& fileName);

}  // namespace stage::test
