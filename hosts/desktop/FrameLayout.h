// Where the game's frame lies in the desktop window. The game is designed
// for portrait screens: when it starts, a window wider than 3:4 gives it a
// centred 3:4 frame of the window's full height, with bars of the
// background colour beside it (pillarbox), and a window of 3:4 or narrower
// is the frame itself (the game crops its own sides). The game lays itself
// out for that frame once, so afterwards the frame keeps its shape in a
// window of any size: the largest frame of that shape, centred, with bars
// beside it or above and below it (letterbox). Window positions map into
// the frame for touches. Plain numbers, no state beyond the sizes; any
// thread.
#pragma once

namespace varnelle::desktop {

struct FrameLayout {
    /// The layout of a window of that many pixels when the game starts
    /// (sizes below 1 count as 1).
    static FrameLayout forWindow(int windowWidth, int windowHeight);
    /// The layout of a window whose frame keeps the shape of a frame of
    /// `shapeWidth` x `shapeHeight` (sizes below 1 count as 1).
    static FrameLayout keepingShape(int windowWidth, int windowHeight, int shapeWidth, int shapeHeight);

    /// A window position in pixels from the top-left as a frame position in
    /// pixels from the frame's top-left; false when it lies outside the frame
    /// (the position is converted all the same).
    bool windowToFrame(float x, float y, float& frameXOut, float& frameYOut) const;

    int windowWidth = 1;
    int windowHeight = 1;
    /// The frame's top-left corner in the window, and its size, in pixels.
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 1;
    int frameHeight = 1;
};

}  // namespace varnelle::desktop
