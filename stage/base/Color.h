// Colours: three and four bytes, and four floats in 0..1; blend functions
// with the GL factor constants (values equal to GL's, so no GL header is
// needed here).
#pragma once

#include <cstdint>

namespace stage {

// Declared early because Color4B has a constructor taking a Color4F, which is defined further
// down.
struct Color4F;

// Default construction gives white, the neutral value when a colour multiplies a picture.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    // The type is still incomplete inside its own body, so these constants can only be declared
    // here and need definitions elsewhere.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    // Explicit, so that going from floats to bytes, which loses precision, has to be written out.
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Dividing by 255 maps the full byte range onto 0..1: 0 gives 0, 51 gives 0.2 and 255 gives 1.
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // A three-byte colour has no alpha, so the result is opaque.
    explicit Color4F(const Color3B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(1) {}
    // Compares floats exactly, so colours that differ only by rounding count as different.
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    static const Color4F WHITE, BLACK;
};

// Blend factors; the numbers are OpenGL's.
enum BlendFactor : unsigned int {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcColor = 0x0300,
    kBlendOneMinusSrcColor = 0x0301,
    kBlendSrcAlpha = 0x0302,
    kBlendOneMinusSrcAlpha = 0x0303,
    kBlendDstAlpha = 0x0304,
    kBlendOneMinusDstAlpha = 0x0305,
    kBlendDstColor = 0x0306,
    kBlendOneMinusDstColor = 0x0307,
};

// The result is source times src plus destination times dst. With the default pair, a
// premultiplied red of 0.5 at alpha 0.5 over a red of 1 gives 0.5 + 1 * 0.5 = 1. The fields are
// plain unsigned ints, which BlendFactor values convert to implicitly.
struct BlendFunc {
    unsigned int src = kBlendOne;
    unsigned int dst = kBlendOneMinusSrcAlpha;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    /// (one, one-minus-source-alpha): the default for premultiplied pictures.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    /// (source-alpha, one-minus-source-alpha).
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    /// (source-alpha, one).
    static const BlendFunc ADDITIVE;
    /// (one, zero).
    static const BlendFunc DISABLE;
};

}  // namespace stage
