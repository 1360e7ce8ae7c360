/*
 * Defines the shared colour and blend constants, and converts float colours to byte colours
 * channel by channel.
 */
#include "stage/base/Color.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
// Clamps first, so 1.2 becomes 255 instead of wrapping, then rounds to nearest: 0.5 gives 127.5,
// stored as 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);
const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4F Color4F::WHITE(1, 1, 1, 1);
const Color4F Color4F::BLACK(0, 0, 0, 1);

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

// Premultiplied colours already contain their alpha, so the source factor is one; multiplying by
// alpha again would darken translucent edges.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{kBlendOne, kBlendOneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{kBlendSrcAlpha, kBlendOne};
const BlendFunc BlendFunc::DISABLE{kBlendOne, kBlendZero};

}  // namespace stage
