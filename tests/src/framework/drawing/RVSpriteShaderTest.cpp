/*
 * Checks the shader sprites against the same blend formulas written out on the CPU. A row of
 * texture texels and a row of mask texels are paired by index; renderRow draws the sprite one
 * texel per pixel, and expectRow runs each pair through a Model, multiplies by the vertex colour
 * and compares within 2 steps. maskShaderCases lists the mask shaders with their models, so one
 * table drives several tests. Further tests cover the blend equation, program sharing and, through
 * a recording renderer without the GL fixture, the exact commands a draw issues.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "framework/drawing/RVSpriteShaderColor.h"
#include "framework/drawing/RVSpriteShaderColorHSL.h"
#include "framework/drawing/RVSpriteShaderHue.h"
#include "framework/drawing/RVSpriteShaderLuminosity.h"
#include "framework/drawing/RVSpriteShaderMultiply.h"
#include "framework/drawing/RVSpriteShaderOverlay.h"
#include "framework/drawing/RVSpriteShaderSaturation.h"
#include "framework/drawing/RVSpriteShaderScreen.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/render/GLProgram.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "support/GLTestContext.h"
#include "support/PixelMatchers.h"

namespace {

using stage::Color4B;
using stage::Texture2D;

// ---- The blend modes on the CPU, in doubles, on premultiplied texel values
// in 0..1 (what the shaders sample).

struct RGBA {
    double r = 0, g = 0, b = 0, a = 0;
};

RGBA unit(const Color4B& c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0}; }

struct HSL {
    double h = 0, s = 0, l = 0;
};

// Worked example, texel (200, 60, 30): lightness is (200 + 30) / 2 / 255 = 0.451, saturation 170 /
// 230 = 0.739, and hue, in turns of 0 to 1, is 30 / 170 / 6 = 0.029. fromHSL takes these back to
// the same colour. Premultiplied input is used as it is, without dividing by alpha.
HSL toHSL(const RGBA& c) {
    const double mn = std::min({c.r, c.g, c.b});
    const double mx = std::max({c.r, c.g, c.b});
    const double delta = mx - mn;
    HSL out;
    out.l = (mx + mn) / 2;
    // Grey has no hue, so hue and saturation stay 0. Returning here also keeps the divisions below
    // away from zero: for values in 0..1 both mx + mn and 2 - mx - mn are above 0 once delta is.
    if (delta == 0) return out;
    out.s = out.l < 0.5 ? delta / (mx + mn) : delta / (2 - mx - mn);
    const double dR = ((mx - c.r) / 6 + delta / 2) / delta;
    const double dG = ((mx - c.g) / 6 + delta / 2) / delta;
    const double dB = ((mx - c.b) / 6 + delta / 2) / delta;
    if (c.r == mx) {
        out.h = dB - dG;
    } else if (c.g == mx) {
        out.h = 1.0 / 3 + dR - dB;
    } else {
        out.h = 2.0 / 3 + dG - dR;
    }
    // Red on top with more blue than green gives a negative hue: (255, 0, 128) comes to -0.084 and
    // wraps to 0.916.
    if (out.h < 0) out.h += 1;
    if (out.h > 1) out.h -= 1;
    return out;
}

// One channel as a function of hue: it climbs from f1 to f2 over the first sixth of the turn,
// stays at f2 up to a half, falls back by two thirds and then rests at f1. fromHSL passes the hue
// shifted by a third either way, so one step of wrapping is enough.
double hueToChannel(double f1, double f2, double h) {
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    if (6 * h < 1) return f1 + (f2 - f1) * 6 * h;
    if (2 * h < 1) return f2;
    if (3 * h < 2) return f1 + (f2 - f1) * (2.0 / 3 - h) * 6;
    return f1;
}

RGBA fromHSL(const HSL& c, double alpha) {
    if (c.s == 0) return {c.l, c.l, c.l, alpha};
    // f2 is the highest channel and f1 the lowest. For lightness 0.451 and saturation 0.739 they
    // are 0.784 and 0.118, which is 200 and 30 out of 255.
    const double f2 = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.s * c.l;
    const double f1 = 2 * c.l - f2;
    return {hueToChannel(f1, f2, c.h + 1.0 / 3), hueToChannel(f1, f2, c.h),
            hueToChannel(f1, f2, c.h - 1.0 / 3), alpha};
}

// Alpha comes from the base alone. f is a plain function pointer, so the lambdas passed in must
// not capture anything.
RGBA perChannel(const RGBA& base, const RGBA& blend, double (*f)(double, double)) {
    return {f(base.r, blend.r), f(base.g, blend.g), f(base.b, blend.b), base.a};
}

using Model = std::function<RGBA(const RGBA& texture, const RGBA& mask)>;

// The four HSL modes show the texture unchanged where either alpha is 0.
Model hslMode(std::function<HSL(const HSL& texture, const HSL& mask)> pick) {
    // pick is captured by value because the returned model outlives this call.
    return [pick](const RGBA& t, const RGBA& m) {
        if (t.a == 0 || m.a == 0) return t;
        return fromHSL(pick(toHSL(t), toHSL(m)), t.a);
    };
}

/// The expected framebuffer bytes: the model times the vertex colour, drawn
/// with (one, one-minus-source-alpha) over transparent black.
Color4B expectedPixel(const RGBA& c, const Color4B& vertex) {
    // Over transparent black the destination adds nothing, so the source colour is what ends up in
    // the framebuffer.
    const RGBA v = unit(vertex);
    auto byte = [](double x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    return Color4B(byte(c.r * v.r), byte(c.g * v.g), byte(c.b * v.b), byte(c.a * v.a));
}

// Texel pairs (premultiplied, as textures hold them): plain colours, grey,
// half-transparent texture and mask, and fully transparent mask and texture.
const Color4B kTexels[] = {
    Color4B(200, 60, 30, 255),   Color4B(90, 140, 250, 255), Color4B(30, 30, 30, 255),
    Color4B(120, 64, 0, 128),    Color4B(180, 40, 220, 255), Color4B(0, 0, 0, 0),
    Color4B(250, 200, 100, 255), Color4B(10, 240, 120, 255),
};
const Color4B kMaskTexels[] = {
    Color4B(40, 180, 220, 255), Color4B(250, 250, 10, 255),  Color4B(255, 0, 128, 255),
    Color4B(10, 200, 90, 255),  Color4B(0, 0, 0, 0),         Color4B(200, 100, 50, 255),
    Color4B(30, 30, 100, 128),  Color4B(128, 128, 128, 255),
};
constexpr int kCount = static_cast<int>(std::size(kTexels));
static_assert(std::size(kMaskTexels) == std::size(kTexels));

/// A one-row texture of premultiplied texels, sampled nearest.
Texture2D* newRowTexture(const Color4B* texels, int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), {texels[i].r, texels[i].g, texels[i].b, texels[i].a});
    Texture2D* texture = Texture2D::create();
    texture->initWithData(bytes.data(), count, 1, true);
    // Without nearest sampling, neighbouring texels could mix and a pixel would no longer match a
    // single pair.
    texture->setAliasTexParameters();
    return texture;
}

class RVSpriteShaderPixels : public stage::test::GLTest {
protected:
    /// Draws `sprite` over the whole row and reads it back.
    std::vector<Color4B> renderRow(RVSpriteShader* sprite) {
        // With the anchor in the corner, texel x falls on pixel x of a target kCount wide and one
        // high.
        sprite->setAnchorPoint(stage::Point(0, 0));
        stage::RefPtr<stage::Image> image(renderToImage(sprite, kCount, 1, stage::Color4F(0, 0, 0, 0)));
        image->release();
        std::vector<Color4B> row;
        for (int x = 0; x < kCount; ++x) row.push_back(image->getPixel(x, 0));
        return row;
    }

    void expectRow(RVSpriteShader* sprite, const Model& model) {
        // The colour is taken from the sprite's own quad, so the expectation follows whatever
        // setColor and setOpacity stored there. One corner is enough, as the tests give the sprite
        // a single colour.
        const Color4B vertex = sprite->getQuad().bl.colors;
        const std::vector<Color4B> row = renderRow(sprite);
        for (int x = 0; x < kCount; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x);
            EXPECT_TRUE(stage::test::pixelNear(
                row[x], expectedPixel(model(unit(kTexels[x]), unit(kMaskTexels[x])), vertex), 2));
        }
    }
};

struct ShaderCase {
    const char* name;
    std::function<RVSpriteShader*(Texture2D*)> make;
    Model model;
    /// Whether a fully transparent (premultiplied: black) mask texel leaves
    /// the texel as it is: by rule in the HSL modes, and by its formula in
    /// the lightening product (1 - (1 - base) * 1 = base).
    bool keepsTexelUnderClearMask;
};

std::vector<ShaderCase> maskShaderCases() {
    // The entry called multiply expects 1 - (1 - base) * (1 - blend), and the one called screen
    // expects the plain product. For 0.5 and 0.5 that is 0.75 and 0.25.
    return {
        {"overlay", [](Texture2D* t) { return RVSpriteShaderOverlay::createWithTexture(t); },
         [](const RGBA& t, const RGBA& m) {
             return perChannel(t, m, [](double base, double blend) {
                 // The base picks the branch, not the mask. Both branches give the mask value
                 // itself at base 0.5, so the curve has no step there.
                 return base < 0.5 ? 2 * base * blend : 1 - 2 * (1 - base) * (1 - blend);
             });
         },
         false},
        {"multiply", [](Texture2D* t) { return RVSpriteShaderMultiply::createWithTexture(t); },
         [](const RGBA& t, const RGBA& m) {
             return perChannel(t, m, [](double base, double blend) { return 1 - (1 - base) * (1 - blend); });
         },
         true},
        {"screen", [](Texture2D* t) { return RVSpriteShaderScreen::createWithTexture(t); },
         [](const RGBA& t, const RGBA& m) {
             // Alpha is multiplied too, unlike in the other models, so a transparent mask texel
             // erases the pixel.
             return RGBA{t.r * m.r, t.g * m.g, t.b * m.b, t.a * m.a};
         },
         false},
        {"hue", [](Texture2D* t) { return RVSpriteShaderHue::createWithTexture(t); },
         hslMode([](const HSL& t, const HSL& m) {
             // A grey mask has hue 0 in toHSL, which is red: under the mask (128, 128, 128) the
             // green texel (10, 240, 120) is expected to turn red.
             return HSL{m.h, t.s, t.l};
         }),
         true},
        {"saturation", [](Texture2D* t) { return RVSpriteShaderSaturation::createWithTexture(t); },
         hslMode([](const HSL& t, const HSL& m) {
             return HSL{t.h, m.s, t.l};
         }),
         true},
        {"color", [](Texture2D* t) { return RVSpriteShaderColor::createWithTexture(t); },
         hslMode([](const HSL& t, const HSL& m) {
             return HSL{m.h, m.s, t.l};
         }),
         true},
        {"luminosity", [](Texture2D* t) { return RVSpriteShaderLuminosity::createWithTexture(t); },
         hslMode([](const HSL& t, const HSL& m) {
             return HSL{t.h, t.s, m.l};
         }),
         true},
    };
}

TEST_F(RVSpriteShaderPixels, MaskShadersMatchTheirFormulasTexelByTexel) {
    Texture2D* texture = newRowTexture(kTexels, kCount);
    Texture2D* mask = newRowTexture(kMaskTexels, kCount);
    for (const ShaderCase& c : maskShaderCases()) {
        SCOPED_TRACE(c.name);
        RVSpriteShader* sprite = c.make(texture);
        ASSERT_NE(sprite, nullptr);
        sprite->setMaskTexture(mask);
        expectRow(sprite, c.model);
    }
}

TEST_F(RVSpriteShaderPixels, VertexColourAndOpacityMultiplyEveryOutput) {
    Texture2D* texture = newRowTexture(kTexels, kCount);
    Texture2D* mask = newRowTexture(kMaskTexels, kCount);
    for (const ShaderCase& c : maskShaderCases()) {
        SCOPED_TRACE(c.name);
        RVSpriteShader* sprite = c.make(texture);
        sprite->setMaskTexture(mask);
        sprite->setColor(stage::Color3B(255, 120, 40));
        sprite->setOpacity(160);
        // Guards the test itself: with a white vertex colour it would only repeat the previous
        // one.
        ASSERT_NE(sprite->getQuad().bl.colors, Color4B::WHITE);
        expectRow(sprite, c.model);
    }
}

TEST_F(RVSpriteShaderPixels, TransparentMaskKeepsTheTexelInTheHSLModesButNotInOverlayOrScreen) {
    const Color4B texel(180, 40, 220, 255);
    const Color4B clear(0, 0, 0, 0);
    Texture2D* texture = newRowTexture(&texel, 1);
    Texture2D* mask = newRowTexture(&clear, 1);
    for (const ShaderCase& c : maskShaderCases()) {
        SCOPED_TRACE(c.name);
        RVSpriteShader* sprite = c.make(texture);
        sprite->setMaskTexture(mask);
        sprite->setAnchorPoint(stage::Point(0, 0));
        stage::RefPtr<stage::Image> image(renderToImage(sprite, 1, 1, stage::Color4F(0, 0, 0, 0)));
        image->release();
        // The result is compared with the flag, so a change is checked as well as its absence.
        // Overlay, for one, takes red from 180 to 1 - 2 * (1 - 0.706) = 0.412, or 105.
        EXPECT_EQ(stage::test::pixelNear(image->getPixel(0, 0), texel, 2), c.keepsTexelUnderClearMask);
    }
}

TEST_F(RVSpriteShaderPixels, ColorHSLRecoloursWithTheUniformMaskColourAndScales) {
    struct Case {
        stage::Color3B mask;
        float saturationScale;
        float luminosityScale;
    };
    // The last mask is grey, so its saturation is 0 and the result is grey whatever the saturation
    // scale; that case tests the lightness product.
    const Case cases[] = {
        {stage::Color3B(255, 0, 0), 1.0f, 1.0f},
        {stage::Color3B(30, 160, 90), 0.5f, 1.5f},
        {stage::Color3B(200, 200, 200), 2.0f, 0.8f},
    };
    Texture2D* texture = newRowTexture(kTexels, kCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mask.r) << "," << int(c.mask.g) << "," << int(c.mask.b));
        // no mask texture: this shader samples none
        RVSpriteShaderColorHSL* sprite = RVSpriteShaderColorHSL::createWithTexture(texture);
        ASSERT_NE(sprite, nullptr);
        sprite->setMaskColor(c.mask);
        sprite->setSaturationScale(c.saturationScale);
        sprite->setLuminosityScale(c.luminosityScale);
        const HSL m = toHSL(unit(Color4B(c.mask, 255)));
        expectRow(sprite, [&](const RGBA& t, const RGBA&) {
            const HSL th = toHSL(t);
            // Only the hue is replaced; saturation and lightness are products. Texel (200, 60, 30)
            // under pure red has hue 0, saturation 0.739 and lightness 0.451 * 0.5 = 0.225, which
            // is (100, 15, 15). Clear texels need no rule of their own: their lightness is 0, so
            // they come out black with alpha 0.
            return fromHSL(HSL{m.h, m.s * th.s * c.saturationScale, th.l * m.l * c.luminosityScale}, t.a);
        });
    }
}

TEST_F(RVSpriteShaderPixels, BlendEquationAppliesToTheShaderSpriteOnlyAndIsRestored) {
    // A white mask makes the screen shader pass its texel through, so the
    // pixels show the equation alone: half-transparent red over a grey-green
    // background, the shader sprite on the left, a plain sprite on the right.
    const Color4B texel(128, 0, 0, 128);
    const Color4B white(255, 255, 255, 255);
    Texture2D* texture = newRowTexture(&texel, 1);
    Texture2D* mask = newRowTexture(&white, 1);
    const Color4B background(51, 204, 102, 255);
    auto blended = [&](double sign, double dstSign) {
        const RGBA s = unit(texel), d = unit(background);
        const double k = 1 - s.a;
        return expectedPixel(RGBA{sign * s.r + dstSign * d.r * k, sign * s.g + dstSign * d.g * k,
                                  sign * s.b + dstSign * d.b * k, sign * s.a + dstSign * d.a * k},
                             Color4B::WHITE);
    };
    const Color4B add = blended(1, 1);
    struct Case {
        const char* name;
        std::function<void(RVSpriteShader*)> set;
        Color4B left;
    };
    const Case cases[] = {
        {"add", [](RVSpriteShader* s) { s->setGL_FUNC_ADD(); }, add},
        {"subtract", [](RVSpriteShader* s) { s->setGL_FUNC_SUBTRACT(); }, blended(1, -1)},
        {"reverse subtract", [](RVSpriteShader* s) { s->setGL_FUNC_REVERSE_SUBTRACT(); }, blended(-1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage::Node* root = stage::Node::create();
        RVSpriteShaderScreen* shaded = RVSpriteShaderScreen::createWithTexture(texture);
        shaded->setMaskTexture(mask);
        c.set(shaded);
        // One texel is stretched to two pixels: centred on x = 1 it covers pixels 0 and 1, and the
        // plain sprite centred on 3 covers 2 and 3.
        shaded->setScaleX(2);
        shaded->setPosition(stage::Point(1, 0.5f));
        root->addChild(shaded);
        stage::Sprite* plain = stage::Sprite::createWithTexture(texture);
        plain->setScaleX(2);
        plain->setPosition(stage::Point(3, 0.5f));
        root->addChild(plain);
        stage::RefPtr<stage::Image> image(
            renderToImage(root, 4, 1, stage::Color4F(stage::Color4B(background))));
        image->release();
        EXPECT_TRUE(stage::test::pixelNear(image->getPixel(0, 0), c.left, 2));
        EXPECT_TRUE(stage::test::pixelNear(image->getPixel(3, 0), add, 2));
        EXPECT_EQ(renderer()->getBlendEquation(), stage::BlendEquation::kAdd);
    }
}

TEST_F(RVSpriteShaderPixels, SpritesOfOneShaderShareAProgramWithTheLocationsLookedUp) {
    Texture2D* texture = newRowTexture(kTexels, 1);
    RVSpriteShaderOverlay* a = RVSpriteShaderOverlay::createWithTexture(texture);
    RVSpriteShaderOverlay* b = RVSpriteShaderOverlay::createWithTexture(texture);
    RVSpriteShaderHue* c = RVSpriteShaderHue::createWithTexture(texture);
    ASSERT_NE(a->getShaderProgram(), nullptr);
    EXPECT_NE(a->getShaderProgram()->getProgram(), 0u);
    EXPECT_EQ(a->getShaderProgram(), b->getShaderProgram());
    EXPECT_NE(a->getShaderProgram(), c->getShaderProgram());
    // GL reports -1 for a name that is not an active uniform, so 0 or more means u_mask was found.
    EXPECT_GE(a->getShaderProgram()->getUniformLocation("u_mask"), 0);
    // re-initialising (a reload) keeps the sprite on its shader
    ASSERT_TRUE(a->initWithTexture(texture));
    EXPECT_EQ(a->getShaderProgram(), b->getShaderProgram());
}

// What the renderer is asked for, without pixels.
TEST(RVSpriteShader, DrawIsOneCustomDrawWithTheMaskOnUnitOneBetweenEquationChanges) {
    stage::RecordingRenderer recorder;
    Texture2D* texture = Texture2D::create();
    Texture2D* mask = Texture2D::create();
    const std::vector<uint8_t> pixel{255, 255, 255, 255};
    texture->initWithData(pixel.data(), 1, 1, true);
    mask->initWithData(pixel.data(), 1, 1, true);
    stage::RefPtr<RVSpriteShaderMultiply> sprite(RVSpriteShaderMultiply::createWithTexture(texture));
    ASSERT_TRUE(sprite);
    sprite->setMaskTexture(mask);
    // One reference is from creation and one is held by the sprite.
    EXPECT_EQ(mask->getReferenceCount(), 2u);
    sprite->setGL_FUNC_REVERSE_SUBTRACT();
    sprite->visit(&recorder, stage::AffineTransform::IDENTITY);
    recorder.flush();

    using Kind = stage::RecordingRenderer::Kind;
    const auto& commands = recorder.getCommands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, Kind::kBlendEquation);
    EXPECT_EQ(commands[0].equation, stage::BlendEquation::kReverseSubtract);
    EXPECT_EQ(commands[1].kind, Kind::kCustomDraw);
    EXPECT_EQ(commands[1].texture, texture);
    EXPECT_EQ(commands[1].texture1, mask);
    EXPECT_EQ(commands[1].program, sprite->getShaderProgram());
    EXPECT_EQ(commands[1].blend, stage::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(commands[1].quads.size(), 1u);
    EXPECT_EQ(commands[2].kind, Kind::kBlendEquation);
    EXPECT_EQ(commands[2].equation, stage::BlendEquation::kAdd);
    EXPECT_EQ(recorder.getFrameStats().drawCalls, 1u);

    // mode 0 leaves the equation alone; a replaced mask is released
    recorder.clearCommands();
    sprite->setGL_FUNC_ADD();
    sprite->setMaskTexture(nullptr);
    EXPECT_EQ(mask->getReferenceCount(), 1u);
    sprite->visit(&recorder, stage::AffineTransform::IDENTITY);
    // Add is the default, so no equation commands surround the draw. A sprite without a mask still
    // draws, with an empty second texture slot.
    ASSERT_EQ(recorder.getCommands().size(), 1u);
    EXPECT_EQ(recorder.getCommands()[0].kind, Kind::kCustomDraw);
    EXPECT_EQ(recorder.getCommands()[0].texture1, nullptr);
    // The textures came from create and are not released by hand, so their creation references are
    // left to the pool; it is drained last, after their final use.
    stage::AutoreleasePool::getInstance()->drain();
}

// A picture that cannot be loaded gives null rather than a sprite without a texture. One mask
// shader and the maskless one stand for the rest.
TEST(RVSpriteShader, FactoriesOfAMissingPictureReturnNull) {
    EXPECT_EQ(RVSpriteShaderOverlay::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(RVSpriteShaderColorHSL::create("no/such/picture.png"), nullptr);
}

}  // namespace
