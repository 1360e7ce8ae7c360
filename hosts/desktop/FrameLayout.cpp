/*
 * Places the game's picture inside a window and maps window points into it. One builder caps the
 * width at 3:4 and otherwise fills the window; the other fits a given shape whole, with bars on
 * one axis at most. Both raise sizes below 1 to 1, and the mapping subtracts the resulting
 * offsets.
 */
#include "FrameLayout.h"

#include <algorithm>

namespace varnelle::desktop {

FrameLayout FrameLayout::forWindow(int windowWidth, int windowHeight) {
    FrameLayout layout;
    layout.windowWidth = std::max(1, windowWidth);
    layout.windowHeight = std::max(1, windowHeight);
    layout.frameWidth = layout.windowWidth;
    layout.frameHeight = layout.windowHeight;
    // Wider than 3:4 (4 w > 3 h): the frame keeps the full height.
    if (4LL * layout.windowWidth > 3LL * layout.windowHeight) {
        // Adding 2 before dividing by 4 rounds to nearest: 1920 x 1080 gives 3242 / 4 = 810, so
        // frameX is 555.
        layout.frameWidth = std::max(1, static_cast<int>((3LL * layout.windowHeight + 2) / 4));
        layout.frameX = (layout.windowWidth - layout.frameWidth) / 2;
    }
    return layout;
}

FrameLayout FrameLayout::keepingShape(int windowWidth, int windowHeight, int shapeWidth, int shapeHeight) {
    FrameLayout layout;
    layout.windowWidth = std::max(1, windowWidth);
    layout.windowHeight = std::max(1, windowHeight);
    const long long w = layout.windowWidth, h = layout.windowHeight;
    const long long sw = std::max(1, shapeWidth), sh = std::max(1, shapeHeight);
    // Cross-multiplying in 64 bits compares the ratios exactly, without int overflow.
    if (w * sh > h * sw) {
        // Wider than the shape: the full height, bars beside.
        layout.frameHeight = layout.windowHeight;
        layout.frameWidth = std::max(1, static_cast<int>((h * sw + sh / 2) / sh));
        layout.frameX = (layout.windowWidth - layout.frameWidth) / 2;
    } else {
        // As wide or narrower: the full width, bars above and below.
        layout.frameWidth = layout.windowWidth;
        layout.frameHeight = std::max(1, static_cast<int>((w * sh + sw / 2) / sw));
        layout.frameY = (layout.windowHeight - layout.frameHeight) / 2;
    }
    return layout;
}

bool FrameLayout::windowToFrame(float x, float y, float& frameXOut, float& frameYOut) const {
    frameXOut = x - static_cast<float>(frameX);
    frameYOut = y - static_cast<float>(frameY);
    // The far edges are outside: a frame 810 wide rejects x = 810. Both outputs are set even on
    // false.
    return frameXOut >= 0 && frameYOut >= 0 && frameXOut < static_cast<float>(frameWidth) &&
           frameYOut < static_cast<float>(frameHeight);
}

}  // namespace varnelle::desktop
