#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/nodes/SpriteBatchNode.h"
#include "stage/nodes/SpriteFrame.h"
#include "stage/render/Texture2D.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"
#include "support/PixelMatchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using test::GLTest;

class SpriteGolden : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        Image* picture = test::newQuadrantImage(32);
        texture_ = Texture2D::createWithImage(picture);
        picture->release();
    }
    /// The picture as a whole, owned here.
    Image* render(Node* root, int w, int h, const Color4F& bg = Color4F(0.2f, 0.2f, 0.2f, 1)) {
        image_ = RefPtr<Image>(renderToImage(root, w, h, bg));
        image_->release();  // RefPtr keeps the one reference
        return image_.get();
    }
    RefPtr<Texture2D> texture_;
    RefPtr<Image> image_;
};

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected) {
    return test::pixelNear(actual, expected);
}

TEST_F(SpriteGolden, ColourOpacityFlipRotationAndAnchor) {
    // Six cells of 48 x 48 points; y of picture rows counts from the top.
    Node* root = Node::create();
    auto add = [&](int cell) {
        Sprite* s = Sprite::createWithTexture(texture_);
        s->setPosition(24.f + 48.f * static_cast<float>(cell), 24.f);
        root->addChild(s);
        return s;
    };
    add(0);
    add(1)->setColor(Color3B(255, 128, 0));
    add(2)->setOpacity(128);
    add(3)->setFlipX(true);
    add(4)->setFlipY(true);
    Sprite* turned = add(5);
    turned->setRotation(90);
    turned->setAnchorPoint(Point(0, 0));
    turned->setPosition(48 * 5 + 8, 40);

    Image* image = render(root, 288, 48);
    ASSERT_TRUE(image);
    // Cell origins in picture rows: the 32-pixel sprite spans x 8..40, y 8..40.
    EXPECT_TRUE(near(image->getPixel(14, 14), Color4B(255, 0, 0, 255))) << "plain: top-left red";
    EXPECT_TRUE(near(image->getPixel(34, 34), Color4B(255, 255, 255, 255))) << "plain: bottom-right white";
    EXPECT_TRUE(near(image->getPixel(48 + 34, 34), Color4B(255, 128, 0, 255))) << "tint multiplies white";
    // Half opacity over the 51-grey background: 255 * 0.5 + 51 * 0.5.
    EXPECT_TRUE(near(image->getPixel(96 + 14, 14), Color4B(153, 26, 26, 255))) << "opacity 128";
    EXPECT_TRUE(near(image->getPixel(144 + 14, 14), Color4B(0, 255, 0, 255))) << "flip x: top-left green";
    EXPECT_TRUE(near(image->getPixel(192 + 14, 14), Color4B(0, 0, 255, 255))) << "flip y: top-left blue";
    // Turned 90 degrees clockwise about its bottom-left corner placed at
    // (248, 40): it covers x 248..280, y 8..40 (points, y up) with its old
    // top-left (red) now top-right.
    EXPECT_TRUE(near(image->getPixel(240 + 34, 48 - 34), Color4B(255, 0, 0, 255))) << "rotation and anchor";
    EXPECT_TRUE(test::matchesGolden(image, "sprite_variants"));
}

TEST_F(SpriteGolden, PremultipliedEdgesBlendOnce) {
    // The border is straight yellow at alpha 128: premultiplied on upload it
    // must land as (128, 128, 0, 128) in a transparent picture, and as half
    // yellow over black; a second multiplication by alpha would give 64.
    Sprite* s = Sprite::createWithTexture(texture_);
    s->setAnchorPoint(Point(0, 0));
    Image* clear = render(s, 32, 32, Color4F(0, 0, 0, 0));
    ASSERT_TRUE(clear);
    EXPECT_TRUE(near(clear->getPixel(0, 16), Color4B(128, 128, 0, 128)));
    EXPECT_TRUE(near(clear->getPixel(16, 0), Color4B(128, 128, 0, 128)));
    Image* black = render(s, 32, 32, Color4F(0, 0, 0, 1));
    EXPECT_TRUE(near(black->getPixel(0, 16), Color4B(128, 128, 0, 255)));
    EXPECT_TRUE(test::matchesGolden(black, "sprite_premultiplied_edges"));
}

TEST_F(SpriteGolden, OpaquePictureDrawnWithoutBlendingKeepsItsExactPixels) {
    // Drawn with blending off, an opaque picture must land pixel for pixel
    // over any background, as the alpha blend would put it.
    Image* picture = new Image();
    picture->initWithSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture->setPixel(x, y,
                              Color4B(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 77, 255));
    RefPtr<Texture2D> opaque(Texture2D::createWithImage(picture));
    ASSERT_TRUE(opaque->isOpaque());
    Sprite* s = Sprite::createWithTexture(opaque);
    s->setAnchorPoint(Point(0, 0));
    for (const Color4F& bg : {Color4F(0, 0, 0, 0), Color4F(1, 0.5f, 0, 1)}) {
        Image* drawn = render(s, 16, 16, bg);
        ASSERT_TRUE(drawn);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(drawn->getPixel(x, y), picture->getPixel(x, y)) << x << "," << y;
    }
    picture->release();
}

TEST_F(SpriteGolden, RepeatWrappingTilesAndNearestSamplingKeepsEdgesHard) {
    texture_->setTexParameters(Texture2D::TexParams{false, true});
    // Twice the texture's width: the picture repeats side by side.
    Sprite* s = Sprite::createWithTexture(texture_, Rect(0, 0, 64, 32));
    s->setAnchorPoint(Point(0, 0));
    Image* image = render(s, 64, 32);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel(8, 8), image->getPixel(40, 8));
    EXPECT_TRUE(near(image->getPixel(40, 8), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(image->getPixel(56, 24), Color4B(255, 255, 255, 255)));
    // Nearest sampling: the quadrant edge at x = 16 is one step, no blend.
    EXPECT_TRUE(near(image->getPixel(15, 8), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(image->getPixel(16, 8), Color4B(0, 255, 0, 255)));
}

TEST_F(SpriteGolden, RotatedSheetFrameShowsUpright) {
    // An 8 x 16 picture whose top row is red and left column green, stored
    // turned 90 degrees clockwise in the sheet's 16 x 8 corner: its top row
    // is the stored block's right column, its left column the top row.
    Image* sheet = new Image();
    sheet->initWithSize(32, 32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            Color4B c(0, 0, 255, 255);
            if (y == 0) c = Color4B(0, 255, 0, 255);
            if (x == 15) c = Color4B(255, 0, 0, 255);
            sheet->setPixel(x, y, c);
        }
    }
    RefPtr<Texture2D> texture = Texture2D::createWithImage(sheet);
    sheet->release();
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 8, 16), true, Point::ZERO, Size(8, 16));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    s->setAnchorPoint(Point(0, 0));
    Image* image = render(s, 8, 16, Color4F(0, 0, 0, 1));
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(image->getPixel(4, 0), Color4B(255, 0, 0, 255))) << "top row";
    EXPECT_TRUE(near(image->getPixel(0, 8), Color4B(0, 255, 0, 255))) << "left column";
    EXPECT_TRUE(near(image->getPixel(4, 15), Color4B(0, 0, 255, 255))) << "bottom row";
    EXPECT_TRUE(near(image->getPixel(7, 8), Color4B(0, 0, 255, 255))) << "right column";
}

TEST_F(SpriteGolden, HundredSpritesOfOneTextureAreOneDraw) {
    Node* root = Node::create();
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithTexture(texture_);
        s->setScale(0.25f);
        s->setPosition(4.f + static_cast<float>(i % 10) * 8.f, 4.f + static_cast<float>(i / 10) * 8.f);
        root->addChild(s);
    }
    renderer()->beginFrame();
    Image* image = render(root, 80, 80);
    EXPECT_EQ(renderer()->getFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer()->getFrameStats().quads, 100u);
    EXPECT_TRUE(test::matchesGolden(image, "sprite_batch_100"));
}

TEST_F(SpriteGolden, AlternatingTexturesBreakTheBatch) {
    Image* other = test::newQuadrantImage(16);
    RefPtr<Texture2D> second = Texture2D::createWithImage(other);
    other->release();
    Node* root = Node::create();
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 2 ? second.get() : texture_.get());
        s->setPosition(8.f + static_cast<float>(i) * 16.f, 8);
        s->setScale(0.4f);
        root->addChild(s);
    }
    renderer()->beginFrame();
    render(root, 160, 16);
    EXPECT_EQ(renderer()->getFrameStats().drawCalls, 10u);

    // The same sprites in z order by texture batch into two draws.
    Node* sorted = Node::create();
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 2 ? second.get() : texture_.get());
        sorted->addChild(s, i % 2);
    }
    renderer()->beginFrame();
    render(sorted, 160, 16);
    EXPECT_EQ(renderer()->getFrameStats().drawCalls, 2u);
}

TEST_F(SpriteGolden, BatchNodeDrawsItsSpritesInOneCall) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture_, 10);
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::createWithTexture(texture_);
        s->setPosition(16.f + 32.f * static_cast<float>(i), 16);
        // A blend of their own would split a plain batch; the batch node's wins.
        if (i == 2) s->setBlendFunc(BlendFunc::ADDITIVE);
        batch->addChild(s);
    }
    renderer()->beginFrame();
    Image* image = render(batch, 128, 32);
    EXPECT_EQ(renderer()->getFrameStats().drawCalls, 1u);
    EXPECT_TRUE(near(image->getPixel(64 + 6, 6), Color4B(255, 0, 0, 255)));
}

}  // namespace
}  // namespace stage
