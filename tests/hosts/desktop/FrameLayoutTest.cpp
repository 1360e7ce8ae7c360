/*
 * Checks the arithmetic that places the game's frame in a window: the rectangle for a first
 * window, the one that keeps a given shape in a later window, and the mapping from window to frame
 * coordinates. The first two tests compare layouts with rectangles worked out by hand. The mapping
 * test starts from layouts built by the same two functions, so an error in them shows up there as
 * well.
 */
#include <gtest/gtest.h>

#include "FrameLayout.h"

namespace varnelle::desktop {
namespace {

// The frame takes the window's full height, and its width is the smaller of the window's width and
// three quarters of that height: 800x1000 gives 750, with (800 - 750) / 2 = 25 on the left.
TEST(FrameLayout, WindowsWiderThanThreeToFourGetACentredPortraitFrame) {
    struct Case {
        int width, height;
        int frameX, frameWidth;
    };
    const Case cases[] = {
        {768, 1024, 0, 768},     // 3:4 exactly: the whole window
        {1080, 1920, 0, 1080},   // narrower: the whole window
        {1920, 1080, 555, 810},  // landscape: 810 x 1080 in the middle
        {1024, 768, 224, 576},   // 4:3
        {800, 1000, 25, 750},    // a little wider than 3:4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        FrameLayout layout = FrameLayout::forWindow(c.width, c.height);
        EXPECT_EQ(layout.frameX, c.frameX);
        EXPECT_EQ(layout.frameY, 0);
        EXPECT_EQ(layout.frameWidth, c.frameWidth);
        EXPECT_EQ(layout.frameHeight, c.height);
    }
}

TEST(FrameLayout, LaterWindowsKeepTheFramesShapeBetweenBarsBesideOrAboveAndBelow) {
    struct Case {
        int width, height, shapeWidth, shapeHeight;
        int frameX, frameY, frameWidth, frameHeight;
    };
    // One side fills the window and the other is scaled and rounded: 1080 * 1080 / 1920 = 607.5
    // becomes 608, which leaves (1920 - 608) / 2 = 656 on the left. For 745x993 shaped 810x1080
    // the exact width is 744.75, so the frame fills the window.
    const Case cases[] = {
        {1920, 1080, 768, 1024, 555, 0, 810, 1080},   // wider: bars beside
        {600, 1200, 768, 1024, 0, 200, 600, 800},     // narrower: bars above and below
        {768, 1024, 768, 1024, 0, 0, 768, 1024},      // the same shape: no bars
        {1920, 1080, 1080, 1920, 656, 0, 608, 1080},  // a phone-shaped start keeps its shape
        {1080, 1920, 1080, 1920, 0, 0, 1080, 1920},
        {745, 993, 810, 1080, 0, 0, 745, 993},  // off by less than a pixel: no bar
        {500, 900, 745, 993, 0, 117, 500, 666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " shaped " << c.shapeWidth << "x" << c.shapeHeight);
        FrameLayout layout = FrameLayout::keepingShape(c.width, c.height, c.shapeWidth, c.shapeHeight);
        EXPECT_EQ(layout.frameX, c.frameX);
        EXPECT_EQ(layout.frameY, c.frameY);
        EXPECT_EQ(layout.frameWidth, c.frameWidth);
        EXPECT_EQ(layout.frameHeight, c.frameHeight);
    }
    EXPECT_EQ(FrameLayout::keepingShape(0, 0, 0, 0).frameWidth, 1) << "empty sizes still give a frame";
}

TEST(FrameLayout, WindowPositionsMapIntoTheFrameAndTheBarsAreOutside) {
    FrameLayout layout = FrameLayout::forWindow(1920, 1080);
    struct Case {
        float x, y;
        bool inside;
        float fx, fy;
    };
    // The frame covers x from 555 up to but not including 1365, so 1364.5 is inside and 1365 is
    // not. Points in the bars still get coordinates, negative or past the far edge.
    const Case cases[] = {
        {960, 540, true, 405, 540},   {555, 0, true, 0, 0},         {1364.5f, 1079, true, 809.5f, 1079},
        {100, 500, false, -455, 500}, {1365, 500, false, 810, 500}, {960, 1080, false, 405, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        float fx = 0, fy = 0;
        EXPECT_EQ(layout.windowToFrame(c.x, c.y, fx, fy), c.inside);
        EXPECT_FLOAT_EQ(fx, c.fx);
        EXPECT_FLOAT_EQ(fy, c.fy);
    }
    EXPECT_EQ(FrameLayout::forWindow(0, -5).frameWidth, 1) << "an empty window still has a frame";
    // Bars above and below are outside too.
    FrameLayout tall = FrameLayout::keepingShape(600, 1200, 768, 1024);
    float fx = 0, fy = 0;
    EXPECT_FALSE(tall.windowToFrame(300, 150, fx, fy));
    EXPECT_TRUE(tall.windowToFrame(300, 250, fx, fy));
    EXPECT_FLOAT_EQ(fy, 50);
}

}  // namespace
}  // namespace varnelle::desktop
