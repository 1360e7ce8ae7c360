// RVGraphics: static operations on a CPU-side RGBA8888 picture
// (stage::Image, 4 bytes per pixel in the order red, green, blue, alpha, row
// after row; pixel (x, y) starts at byte (x + y * width) * 4, row 0 first in
// memory): single-pixel access, premultiplying and un-premultiplying alpha,
// a colour match with a tolerance, and a scanline flood fill for colouring-in
// that works in place with an explicit stack (no recursion). The caller owns
// the image; nothing is retained. Main thread, or any thread that owns the
// image alone.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"

namespace stage {
class Image;
}

class RVGraphics {
public:
    /// A pixel position on the fill's stack.
    struct PixelPoint {
        int x = 0;
        int y = 0;
    };

    // Pixel access. Coordinates must lie inside the image (a broken caller
    // asserts in debug builds; in release an outside position is ignored
    // and reads as 0, so a bad caller never touches memory beyond the
    // pixels).
    static void setPointColor(stage::Image* image, int x, int y, const stage::Color4B& color);
    static void setImagePointColor(stage::Image* image, int x, int y, const stage::Color4B& color);
    /// The pixel as one 32-bit value: red in the lowest byte, alpha in the highest.
    static uint32_t getPointColor(stage::Image* image, int x, int y);
    static uint32_t getImagePointColor(stage::Image* image, int x, int y);
    /// The pixel's four channels into `color`.
    static void getPointColor(stage::Image* image, int x, int y, stage::Color4B& color);
    static void getImagePointColor(stage::Image* image, int x, int y, stage::Color4B& color);

    /// True when some entry E of `borders` has |r - E.r| + |g - E.g| +
    /// |b - E.b| + |a - E.a| <= tolerance. An empty list matches nothing.
    static bool ccc4BEqual(const stage::Color4B& color, const std::vector<stage::Color4B>& borders,
                           int tolerance);

    /// Premultiplies in place: red, green and blue become the integer part of
    /// channel * alpha / 255; alpha is kept. Marks the image premultiplied.
    static void blendAlpha(stage::Image* image);
    /// Undoes premultiplication in place: red, green and blue become the
    /// integer part of channel * 255 / alpha, at most 255; pixels with alpha 0
    /// are left as they are. Marks the image straight (not premultiplied).
    static void unblendAlpha(stage::Image* image);

    /// Flood fill from `seed` (truncated and clamped into the image): every
    /// pixel reachable through horizontal and vertical neighbours that do
    /// not match `borders` within `tolerance` becomes `fill`. The last column
    /// is never filled, nor the first one unless the seed lies in it; the
    /// first and last rows are filled only when they hold the seed. A seed on
    /// a border pixel fills nothing. Pixels that already have the fill colour
    /// are passed through within a row but do not lead into a neighbouring
    /// row. A null or empty image is logged and left alone.
    static void fillColor(stage::Image* image, const stage::Point& seed, const stage::Color4B& fill,
                          const std::vector<stage::Color4B>& borders, int tolerance);
    static void fillColor(stage::Image* image, const stage::Point& seed, const stage::Color4B& fill,
                          const stage::Color4B& border, int tolerance);

    /// One run of the fill on row `point.y`: rightwards it visits x, x + 1, ...
    /// up to column width - 2; leftwards x - 1, x - 2, ... down to column 1.
    /// It stops at the first pixel that matches `borders` and sets every
    /// visited pixel before it to `fill`. Returns the number of pixels set
    /// (0 for a row outside the image).
    static int fillLine(stage::Image* image, const PixelPoint& point, const stage::Color4B& fill,
                        const std::vector<stage::Color4B>& borders, bool leftwards, int tolerance);

    /// Pushes seeds for the fillable runs of row `y` between `xLeft` and
    /// `xRight` (inclusive, kept inside the image). Nothing for the first and
    /// last rows or rows outside. A pixel is fillable when it neither equals
    /// `fill` exactly nor matches `borders`; a run followed by a pixel that is
    /// not fillable pushes that pixel, a run that reaches `xRight` pushes its
    /// last pixel.
    static void searchNewSeed(stage::Image* image, std::vector<PixelPoint>& stack, int xLeft, int xRight,
                              int y, const stage::Color4B& fill, const std::vector<stage::Color4B>& borders,
                              int tolerance);
};
