/*
 * Pins down what a sprite computes before anything reaches the screen: its texture coordinates,
 * corner positions, corner colours and blend. Geometry and colour are read straight from the
 * sprite's quad, while batching and the blend really used are read from the draws noted by a
 * RecordingRenderer. No pixels are compared here. The tests share two textures made from one
 * picture, one with premultiplied and one with straight alpha, because the sprite's colour and
 * default blend depend on that difference.
 */
#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/nodes/SpriteBatchNode.h"
#include "stage/nodes/SpriteFrame.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"
#include "support/RecordedFrame.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using test::PointNear;
using test::RectNear;

class SpriteTest : public ::testing::Test {
protected:
    // Uploads one 32 x 32 picture twice. The default upload premultiplies by alpha, and passing
    // false keeps straight alpha. The picture is released only after both uploads have read it.
    void SetUp() override {
        Image* picture = test::newQuadrantImage(32);
        texture = Texture2D::createWithImage(picture);
        straight = Texture2D::create();
        straight->initWithImage(picture, false);
        picture->release();
    }
    // Drains the pool so that objects autoreleased by one test do not live on into the next, then
    // drops the frame cache, which is a singleton and would otherwise carry its state over.
    void TearDown() override {
        AutoreleasePool::getInstance()->drain();
        SpriteFrameCache::destroyInstance();
    }
    RefPtr<Texture2D> texture;
    RefPtr<Texture2D> straight;
};

// Turns a corner's texture coordinates into a Point so that PointNear can compare them.
Point uv(const V3F_C4B_T2F& v) { return Point(v.texCoords.u, v.texCoords.v); }
Point xy(const V3F_C4B_T2F& v) { return Point(v.vertices.x, v.vertices.y); }

TEST_F(SpriteTest, TextureRectMapsToCoordinatesWithFlipsAndRotation) {
    struct Case {
        const char* name;
        // Pixels become coordinates by dividing by the texture's 32: Rect(8, 0, 16, 8) spans u
        // 8/32 = 0.25 to 24/32 = 0.75 and v 0 to 8/32 = 0.25. The bottom-left corner has the
        // larger v because v grows downwards. In the rotated case the upright picture's
        // bottom-left is the stored block's top-left, hence (0, 0), and its top-right is the
        // block's bottom-right, hence (16/32, 8/32).
        Rect rect;
        bool rotated, flipX, flipY;
        Point bl, tr;  // texture coordinates, v = 0 at the picture's top
    } cases[] = {
        {"plain", Rect(8, 0, 16, 8), false, false, false, Point(0.25f, 0.25f), Point(0.75f, 0)},
        {"flip x", Rect(8, 0, 16, 8), false, true, false, Point(0.75f, 0.25f), Point(0.25f, 0)},
        {"flip y", Rect(8, 0, 16, 8), false, false, true, Point(0.25f, 0), Point(0.75f, 0.25f)},
        // 8 wide, 16 high, stored turned clockwise: 16 across, 8 down.
        {"rotated", Rect(0, 0, 8, 16), true, false, false, Point(0, 0), Point(0.5f, 0.25f)},
        {"rotated flip x", Rect(0, 0, 8, 16), true, true, false, Point(0, 0.25f), Point(0.5f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(texture, c.rect, c.rotated);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        EXPECT_THAT(uv(s->getQuad().bl), PointNear(c.bl, 1e-6));
        EXPECT_THAT(uv(s->getQuad().tr), PointNear(c.tr, 1e-6));
        // The size stays that of the upright picture, 8 x 16 for the rotated cases, although the
        // block is stored 16 x 8.
        EXPECT_EQ(s->getContentSize(), c.rect.size);
    }
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInTheOriginalSize) {
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 10, 10), false, Point(2, -1), Size(20, 20));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    // The 10 x 10 rest is centred in the 20 x 20 original, which leaves (20 - 10) / 2 = 5 on each
    // side. The offset (2, -1) then moves it to (7, 4), and the top-right is 10 further on.
    EXPECT_THAT(xy(s->getQuad().bl), PointNear(Point(7, 4), 1e-5));
    EXPECT_THAT(xy(s->getQuad().tr), PointNear(Point(17, 14), 1e-5));
    s->setFlipX(true);  // the offset mirrors with the picture
    // Mirrored, the offset counts the other way in x: 5 - 2 = 3. The y of 4 is untouched.
    EXPECT_THAT(xy(s->getQuad().bl), PointNear(Point(3, 4), 1e-5));
    EXPECT_EQ(s->getDisplayFrameObject(), frame);
    EXPECT_TRUE(s->isFrameDisplayed(frame));
}

TEST_F(SpriteTest, ColourIsPremultipliedByOpacityAndBlendFollowsTheTexture) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setColor(Color3B(200, 100, 50));
    s->setOpacity(128);
    // With a premultiplied texture the tint is scaled by opacity too: 200 * 128 / 255 is about
    // 100, and 100 and 50 become 50 and 25 the same way.
    EXPECT_EQ(s->getQuad().tl.colors, Color4B(100, 50, 25, 128));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);

    Sprite* t = Sprite::createWithTexture(straight);
    t->setColor(Color3B(200, 100, 50));
    t->setOpacity(128);
    // With straight alpha the tint stays whole and opacity travels in the alpha byte alone, since
    // the blend itself multiplies by source alpha.
    EXPECT_EQ(t->getQuad().tl.colors, Color4B(200, 100, 50, 128));
    EXPECT_EQ(t->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    t->setBlendFunc(BlendFunc::ADDITIVE);
    t->setTexture(texture);  // a new texture resets the blend for itself
    EXPECT_EQ(t->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

/// A `size` x `size` picture of one colour; `alphaAt00` is the alpha of its first pixel.
RefPtr<Texture2D> flatTexture(int size, uint8_t alphaAt00) {
    Image* picture = new Image();
    picture->initWithSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) picture->setPixel(x, y, Color4B(40, 90, 200, 255));
    // Written after the fill so that it replaces the first pixel. With 254 this single pixel is
    // enough to make the whole texture count as not opaque.
    picture->setPixel(0, 0, Color4B(40, 90, 200, alphaAt00));
    RefPtr<Texture2D> texture(Texture2D::createWithImage(picture));
    picture->release();
    return texture;
}

TEST_F(SpriteTest, OpaquePicturesAtFullOpacityDrawWithBlendingOff) {
    RefPtr<Texture2D> opaque = flatTexture(8, 255);
    RefPtr<Texture2D> oneTranslucentPixel = flatTexture(8, 254);
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(oneTranslucentPixel->isOpaque());
    EXPECT_FALSE(texture->isOpaque());  // the quadrants' border is half transparent

    // Blending may be dropped only where it cannot change the result. At source alpha 1 both alpha
    // blends give source * 1 + destination * (1 - 1), which is the source. One texel or a sprite
    // opacity of 254 breaks that, and an additive blend or a reverse subtraction still needs the
    // destination, so those cases keep the blend they were given.
    struct Case {
        const char* name;
        Texture2D* texture;
        uint8_t opacity;
        BlendFunc blend;
        BlendEquation equation;
        BlendFunc drawn;
    } cases[] = {
        {"opaque picture", opaque.get(), 255, BlendFunc::ALPHA_PREMULTIPLIED, BlendEquation::kAdd,
         BlendFunc::DISABLE},
        {"straight alpha blend", opaque.get(), 255, BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendEquation::kAdd,
         BlendFunc::DISABLE},
        {"one pixel below 255", oneTranslucentPixel.get(), 255, BlendFunc::ALPHA_PREMULTIPLIED,
         BlendEquation::kAdd, BlendFunc::ALPHA_PREMULTIPLIED},
        {"sprite opacity below 255", opaque.get(), 254, BlendFunc::ALPHA_PREMULTIPLIED, BlendEquation::kAdd,
         BlendFunc::ALPHA_PREMULTIPLIED},
        {"additive blend kept", opaque.get(), 255, BlendFunc::ADDITIVE, BlendEquation::kAdd,
         BlendFunc::ADDITIVE},
        {"reverse subtraction kept", opaque.get(), 255, BlendFunc::ALPHA_PREMULTIPLIED,
         BlendEquation::kReverseSubtract, BlendFunc::ALPHA_PREMULTIPLIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(c.texture);
        s->setOpacity(c.opacity);
        s->setBlendFunc(c.blend);
        RecordingRenderer renderer;
        renderer.beginFrame();
        // The equation is state of the renderer, not of the sprite, so it has to be in place
        // before the visit.
        renderer.setBlendEquation(c.equation);
        s->visit(&renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
        auto draws = renderer.commandsOfKind(RecordingRenderer::Kind::kDraw);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->blend, c.drawn);
        EXPECT_EQ(s->getBlendFunc(), c.blend);  // what the sprite reports stays its own
    }
}

TEST_F(SpriteTest, BoundingBoxAndDrawnQuadFollowTheTransform) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(100, 100);
    s->setScale(2);
    // The 32-point sprite at scale 2 is 64 wide and centred on its position, so it runs from 100 -
    // 32 = 68 to 132 on both axes.
    EXPECT_THAT(s->getBoundingBox(), RectNear(Rect(68, 68, 64, 64), 1e-4));

    RecordingRenderer renderer;
    auto draws = test::recordDraws(renderer, s);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->texture, texture.get());
    EXPECT_THAT(xy(draws[0]->quads[0].bl), PointNear(Point(68, 68), 1e-4));
    EXPECT_THAT(xy(draws[0]->quads[0].tr), PointNear(Point(132, 132), 1e-4));
}

TEST_F(SpriteTest, FailedCreationsAreNull) {
    test::LogCapture logs;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_TRUE(logs.contains("missing.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::create("/nonexistent/picture.png"), nullptr);
}

TEST_F(SpriteTest, BatchNodeTakesOnlySpritesOfItsTexture) {
    // Room for two sprites only, so that the third one added below forces the batch to grow.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 2);
    test::LogCapture logs;
    // The same picture, but another texture object, so it is refused just as the plain node is.
    // Each refusal logs one line and leaves the child list alone.
    batch->addChild(Sprite::createWithTexture(straight));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(logs.lines().size(), 2u);
    for (int i = 0; i < 3; ++i) batch->addChild(Sprite::createWithTexture(texture));
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    EXPECT_GE(batch->getCapacity(), 3u);

    RecordingRenderer renderer;
    auto draws = test::recordDraws(renderer, batch);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->quads.size(), 3u);
}

TEST_F(SpriteTest, TenThousandSpritesOfOneTextureAreOneDraw) {
    Node* root = Node::create();
    for (int i = 0; i < 10000; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setScale(0.05f);
        // Lays the sprites out on a 100 x 100 grid: i % 100 is the column and the integer division
        // i / 100 the row.
        s->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        root->addChild(s);
    }
    RecordingRenderer renderer;
    auto draws = test::recordDraws(renderer, root);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->texture, texture.get());
    // A batch split by some size limit would show up as a second draw with the quads shared out
    // between the two.
    EXPECT_EQ(draws[0]->quads.size(), 10000u);
    EXPECT_EQ(renderer.getFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer.getFrameStats().quads, 10000u);
}

}  // namespace
}  // namespace stage
