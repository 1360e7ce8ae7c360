// Where the game's frame lies in the desktop window. The game is designed
// for portrait screens: a window wider than 3:4 gives the game a centred 3:4
// frame of the window's full height, with bars of the background colour
// beside it (pillarbox); a window of 3:4 or narrower is the frame itself.
// Window positions map into the frame for touches. Plain numbers, no state
// beyond the two sizes; any thread.
#pragma once

namespace varnelle::desktop {

struct FrameLayout {
    /// The layout of a window of that many pixels (sizes below 1 count as 1).
    static FrameLayout forWindow(int windowWidth, int windowHeight);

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
