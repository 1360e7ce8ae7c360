/*
 * Checks that a sprite with its own blend equation uses it for its own draw and no other. Three
 * sprites of one picture are drawn side by side, the middle one with add, subtract or reverse
 * subtract, and the pixels read back are compared with the same blend computed on the CPU. The
 * neighbours must show plain adding, and the renderer must be back on it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "framework/drawing/RVSpriteBlendEquation.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "support/GLTestContext.h"
#include "support/PixelMatchers.h"
#include "support/TestPictures.h"

namespace {

using stage::Color4B;

// gtest does not allow TEST and TEST_F in one suite, so the test that needs a GL context has this
// fixture name and the other uses the plain class name.
class RVSpriteBlendEquationPixels : public stage::test::GLTest {};

/// A 2 x 2 picture of half-transparent red (premultiplied on upload: exactly 128, 0, 0, 128).
std::string writeHalfRedPicture() {
    stage::Image picture;
    picture.initWithSize(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) picture.setPixel(x, y, Color4B(255, 0, 0, 128));
    }
    return stage::test::writeTempPicture(&picture, "blend_equation_half_red.png");
}

TEST_F(RVSpriteBlendEquationPixels, EquationAppliesToThisSpriteOnlyBetweenPlainNeighbours) {
    const std::string file = writeHalfRedPicture();
    const Color4B background(51, 204, 102, 255);
    // source (premultiplied) op destination * (1 - source alpha), per channel
    auto blended = [&](int sourceSign, int destinationSign) {
        const double s[4] = {128 / 255.0, 0, 0, 128 / 255.0};
        const double d[4] = {background.r / 255.0, background.g / 255.0, background.b / 255.0, 1.0};
        uint8_t out[4];
        for (int i = 0; i < 4; ++i) {
            // With s[3] = 128 / 255 the background counts for 127 / 255. Its red comes to 51 *
            // 0.498 = 25.4, so add gives 153, subtract gives 128 - 25.4 = 103 after rounding, and
            // reverse subtract goes negative and is clamped to 0.
            const double v = sourceSign * s[i] + destinationSign * d[i] * (1 - s[3]);
            out[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        }
        return Color4B(out[0], out[1], out[2], out[3]);
    };
    const Color4B add = blended(1, 1);
    struct Case {
        const char* name;
        std::function<void(RVSpriteBlendEquation*)> set;
        Color4B middle;
    };
    const Case cases[] = {
        {"add", [](RVSpriteBlendEquation* s) { s->setGL_FUNC_ADD(); }, add},
        {"subtract", [](RVSpriteBlendEquation* s) { s->setGL_FUNC_SUBTRACT(); }, blended(1, -1)},
        {"reverse subtract", [](RVSpriteBlendEquation* s) { s->setGL_FUNC_REVERSE_SUBTRACT(); },
         blended(-1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three sprites of one texture and blend, which would batch into one
        // draw: plain, equation, plain.
        stage::Node* root = stage::Node::create();
        for (int i = 0; i < 3; ++i) {
            stage::Sprite* sprite =
                i == 1 ? RVSpriteBlendEquation::create(file.c_str()) : stage::Sprite::create(file);
            ASSERT_NE(sprite, nullptr);
            // Only index 1 was created as this type, so the cast holds for no other sprite.
            if (i == 1) c.set(static_cast<RVSpriteBlendEquation*>(sprite));
            sprite->setAnchorPoint(stage::Point(0, 0));
            sprite->setPosition(stage::Point(2.0f * i, 0));
            root->addChild(sprite);
        }
        stage::RefPtr<stage::Image> image(renderToImage(root, 6, 2, stage::Color4F(background)));
        // The RefPtr has to hold a reference of its own here, because the image is still read
        // after this release.
        image->release();
        EXPECT_TRUE(stage::test::pixelNear(image->getPixel(0, 0), add, 2));
        EXPECT_TRUE(stage::test::pixelNear(image->getPixel(3, 1), c.middle, 2));
        EXPECT_TRUE(stage::test::pixelNear(image->getPixel(5, 0), add, 2));
        EXPECT_EQ(renderer()->getBlendEquation(), stage::BlendEquation::kAdd);
    }
}

TEST(RVSpriteBlendEquation, CreateNeedsAPictureThatLoads) {
    EXPECT_EQ(RVSpriteBlendEquation::create(nullptr), nullptr);
    EXPECT_EQ(RVSpriteBlendEquation::create("no/such/picture.png"), nullptr);
}

}  // namespace
