// The sprite frames the sprite benchmarks draw, ours and SFML's alike: a
// soft-edged square picture (a round dot fading out, premultiplied by the
// image upload) and the positions of the sprites in a 768 x 1024 window.
#pragma once

#include <cmath>
#include <cstdint>

#include "stage/base/Geometry.h"
#include "stage/image/Image.h"

namespace bench {

/// A `side` x `side` picture, straight alpha; the caller owns it.
inline stage::Image* newSoftPicture(int side) {
    auto* picture = new stage::Image();
    picture->initWithSize(side, side);
    const double centre = (side - 1) / 2.0, radius = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double d = std::hypot(x - centre, y - centre) / radius;
            auto a = static_cast<uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
            picture->setPixel(x, y,
                              stage::Color4B(static_cast<uint8_t>(255 * x / side),
                                             static_cast<uint8_t>(255 * y / side), 160, a));
        }
    return picture;
}

/// Sprite i's centre, in whole points.
inline stage::Point spritePosition(int i) {
    return stage::Point(static_cast<float>((i * 37) % 768), static_cast<float>((i * 53) % 1024));
}

}  // namespace bench
