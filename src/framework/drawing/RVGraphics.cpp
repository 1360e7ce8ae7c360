/*
 * Reads and writes single pixels of an RGBA picture, converts between straight and premultiplied
 * alpha, and flood fills a region enclosed by border colours. Pixels are changed directly in the
 * image's own buffer. The fill is a loop over a stack of seeds: fillLine paints a seed's row to
 * both sides, then searchNewSeed scans the rows above and below that run and pushes the next
 * seeds. Nothing is kept between calls.
 */
#include "framework/drawing/RVGraphics.h"

#include <algorithm>
#include <cstdlib>

#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/image/Image.h"

using stage::Color4B;
using stage::Image;

namespace {

bool inside(const Image* image, int x, int y) {
    return image && x >= 0 && y >= 0 && x < image->getWidth() && y < image->getHeight();
}

// Does no checking itself: the caller must already know that the image has pixels and that x and y
// lie inside. The index is computed in size_t so that a large picture cannot overflow int. In a
// picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
uint8_t* pixelAt(Image* image, int x, int y) {
    return image->getData() +
           (static_cast<size_t>(y) * static_cast<size_t>(image->getWidth()) + static_cast<size_t>(x)) * 4;
}

Color4B readPixel(const uint8_t* p) { return Color4B(p[0], p[1], p[2], p[3]); }

void writePixel(uint8_t* p, const Color4B& c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool samePixel(const uint8_t* p, const Color4B& c) {
    return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == c.a;
}

bool checkedPixel(Image* image, int x, int y) {
    const bool ok = inside(image, x, y);
    STAGE_ASSERT(ok, "pixel position outside the image");
    return ok;
}

}  // namespace

void RVGraphics::setPointColor(Image* image, int x, int y, const Color4B& color) {
    if (!checkedPixel(image, x, y)) return;
    writePixel(pixelAt(image, x, y), color);
}

void RVGraphics::setImagePointColor(Image* image, int x, int y, const Color4B& color) {
    setPointColor(image, x, y, color);
}

// The value is built with shifts, so it does not depend on the machine's byte order: channels 1,
// 2, 3, 4 give 0x04030201. A result of 0 can be a fully transparent black pixel as well as an
// outside position.
uint32_t RVGraphics::getPointColor(Image* image, int x, int y) {
    if (!checkedPixel(image, x, y)) return 0;
    const uint8_t* p = pixelAt(image, x, y);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t RVGraphics::getImagePointColor(Image* image, int x, int y) { return getPointColor(image, x, y); }

void RVGraphics::getPointColor(Image* image, int x, int y, Color4B& color) {
    if (!checkedPixel(image, x, y)) {
        color = Color4B(0, 0, 0, 0);
        return;
    }
    color = readPixel(pixelAt(image, x, y));
}

void RVGraphics::getImagePointColor(Image* image, int x, int y, Color4B& color) {
    getPointColor(image, x, y, color);
}

bool RVGraphics::ccc4BEqual(const Color4B& color, const std::vector<Color4B>& borders, int tolerance) {
    for (const Color4B& e : borders) {
        // The four differences are summed, not tested one by one: (250, 5, 0, 255) is 10 away from
        // (255, 0, 0, 255), so it matches with tolerance 10 but not with 9.
        const int distance = std::abs(color.r - e.r) + std::abs(color.g - e.g) + std::abs(color.b - e.b) +
                             std::abs(color.a - e.a);
        if (distance <= tolerance) return true;
    }
    return false;
}

// The image's premultiplied flag is not consulted, so a second call multiplies translucent pixels
// again. Channel 200 with alpha 128 becomes 25600 / 255 = 100; unblendAlpha turns that into 25500
// / 128 = 199, so a round trip can lose a little.
void RVGraphics::blendAlpha(Image* image) {
    if (!image || image->isEmpty()) return;
    uint8_t* p = image->getData();
    const size_t bytes = image->getDataLen();
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        const unsigned a = p[i + 3];
        // Integer arithmetic gives the exact integer part of c * (a / 255).
        for (size_t c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>(p[i + c] * a / 255u);
    }
    image->setPremultipliedAlpha(true);
}

void RVGraphics::unblendAlpha(Image* image) {
    if (!image || image->isEmpty()) return;
    uint8_t* p = image->getData();
    const size_t bytes = image->getDataLen();
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        const unsigned a = p[i + 3];
        // Alpha 0 would divide by zero: such pixels carry no colour and stay.
        if (a == 0) continue;
        // A channel above alpha is not valid premultiplied data; it saturates
        // instead of wrapping around.
        for (size_t c = 0; c < 3; ++c) {
            p[i + c] = static_cast<uint8_t>(std::min(255u, p[i + c] * 255u / a));
        }
    }
    image->setPremultipliedAlpha(false);
}

void RVGraphics::fillColor(Image* image, const stage::Point& seed, const Color4B& fill, const Color4B& border,
                           int tolerance) {
    fillColor(image, seed, fill, std::vector<Color4B>{border}, tolerance);
}

void RVGraphics::fillColor(Image* image, const stage::Point& seed, const Color4B& fill,
                           const std::vector<Color4B>& borders, int tolerance) {
    if (!image || image->isEmpty()) {
        stage::log(stage::kLogWarn, "RVGraphics", "fillColor: no picture to fill");
        return;
    }
    const int width = image->getWidth();
    const int height = image->getHeight();

    // 1. truncate and clamp the seed (a NaN coordinate counts as 0)
    auto clampAxis = [](float v, int size) {
        if (!(v >= 0.f)) return 0;
        // The upper bound is tested before the cast because converting a float that int cannot
        // hold is undefined. With size 10, 12.9 gives 9 and 4.7 gives 4.
        if (v >= static_cast<float>(size - 1)) return size - 1;
        return static_cast<int>(v);
    };
    PixelPoint start{clampAxis(seed.x, width), clampAxis(seed.y, height)};
    // A tap on a border line colours nothing (filling leftwards from a border
    // pixel would otherwise spill into the region beside it).
    if (ccc4BEqual(readPixel(pixelAt(image, start.x, start.y)), borders, tolerance)) return;

    // 2. and 3. pop seeds until none is left; each fills its run and looks
    // for new seeds in the rows above and below
    std::vector<PixelPoint> stack;
    stack.push_back(start);
    while (!stack.empty()) {
        const PixelPoint p = stack.back();
        stack.pop_back();
        const int left = fillLine(image, p, fill, borders, true, tolerance);
        const int right = fillLine(image, p, fill, borders, false, tolerance);
        // Both ends of the painted run are inclusive. With p.x = 10, left = 3 and right = 5 the
        // run is 7 to 14. When nothing was painted, xr ends up below xl and the searches find
        // nothing.
        const int xl = std::max(p.x - left, 0);
        const int xr = std::min(p.x + right - 1, width - 1);
        searchNewSeed(image, stack, xl, xr, p.y - 1, fill, borders, tolerance);
        searchNewSeed(image, stack, xl, xr, p.y + 1, fill, borders, tolerance);
    }
}

int RVGraphics::fillLine(Image* image, const PixelPoint& point, const Color4B& fill,
                         const std::vector<Color4B>& borders, bool leftwards, int tolerance) {
    if (!image || point.y < 0 || point.y >= image->getHeight()) return 0;
    const int width = image->getWidth();
    uint8_t* row = pixelAt(image, 0, point.y);
    int count = 0;
    if (leftwards) {
        // Starts one pixel beside the point, as the rightward pass paints the point itself; the
        // two counts therefore never overlap, which fillColor relies on when it computes the run's
        // ends.
        for (int x = std::min(point.x, width - 1) - 1; x > 0; --x) {
            uint8_t* px = row + static_cast<size_t>(x) * 4;
            if (ccc4BEqual(readPixel(px), borders, tolerance)) break;
            writePixel(px, fill);
            ++count;
        }
    } else {
        for (int x = std::max(point.x, 0); x < width - 1; ++x) {
            uint8_t* px = row + static_cast<size_t>(x) * 4;
            if (ccc4BEqual(readPixel(px), borders, tolerance)) break;
            writePixel(px, fill);
            ++count;
        }
    }
    return count;
}

void RVGraphics::searchNewSeed(Image* image, std::vector<PixelPoint>& stack, int xLeft, int xRight, int y,
                               const Color4B& fill, const std::vector<Color4B>& borders, int tolerance) {
    if (!image || y <= 0 || y >= image->getHeight() - 1) return;
    xLeft = std::max(xLeft, 0);
    xRight = std::min(xRight, image->getWidth() - 1);
    const uint8_t* row = pixelAt(image, 0, y);
    int lastFillable = -1;
    for (int x = xLeft; x <= xRight; ++x) {
        const uint8_t* px = row + static_cast<size_t>(x) * 4;
        // The exact comparison with the fill colour is what lets the fill come to an end: pixels
        // already painted do not produce seeds again.
        const bool fillable = !samePixel(px, fill) && !ccc4BEqual(readPixel(px), borders, tolerance);
        if (fillable) {
            // Example for columns 2 to 9 with a border at 6: columns 2 to 5 push a seed at 6, and
            // columns 7 to 9 push one at 9 after the loop.
            lastFillable = x;
        } else if (lastFillable >= 0) {
            // Seeding on the stopping pixel works: the leftward fill from it
            // covers the run.
            stack.push_back(PixelPoint{x, y});
            lastFillable = -1;
        }
    }
    if (lastFillable >= 0) stack.push_back(PixelPoint{lastFillable, y});
}
