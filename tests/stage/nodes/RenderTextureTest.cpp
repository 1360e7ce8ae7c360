/*
 * Checks render textures without a GL context, through the commands they send to a recording
 * renderer and the values they return. The fixture makes its recorder the current renderer before
 * a test creates anything, since create() is not handed one.
 */
#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using Kind = RecordingRenderer::Kind;

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override { Renderer::setCurrent(&renderer); }
    // The recorder is a member of the fixture, so it must stop being current before it is
    // destroyed; the pool is drained after that.
    void TearDown() override {
        Renderer::setCurrent(nullptr);
        AutoreleasePool::getInstance()->drain();
    }
    RecordingRenderer renderer;
};

TEST_F(RenderTextureTest, PassesTargetItsPixelsWithAProjectionInPointsAndNest) {
    RenderTexture* outer = RenderTexture::create(100, 50, RenderTexture::DepthStencil::kNone, 2);
    RenderTexture* inner = RenderTexture::create(10, 10);
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->getPixelsWide(), 200);
    EXPECT_EQ(outer->getTexture()->getContentSize(), Size(100, 50));
    EXPECT_EQ(outer->getSprite()->getContentSize(), Size(100, 50));
    EXPECT_TRUE(outer->getSprite()->isFlipY());

    outer->beginWithClear(0, 0, 0, 0);
    inner->begin();
    EXPECT_TRUE(inner->isDrawing());
    inner->end();
    outer->end();
    EXPECT_FALSE(outer->isDrawing());

    // There is one target command per begin and per end, in call order. At scale 2 the 100 x 50
    // points become a 200 x 100 pixel viewport, while the projection size stays in points.
    auto targets = renderer.commandsOfKind(Kind::kRenderTarget);
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_EQ(targets[0]->target.viewport, Rect(0, 0, 200, 100));
    EXPECT_EQ(targets[0]->target.sizeInPoints, Size(100, 50));
    EXPECT_EQ(targets[1]->target.sizeInPoints, Size(10, 10));
    EXPECT_EQ(targets[2]->target.sizeInPoints, Size(100, 50));    // inner end: back to the outer picture
    EXPECT_EQ(targets[3]->target.sizeInPoints, Size(768, 1024));  // outer end: back to the window
    // The one clear comes from beginWithClear(); the inner begin() records none.
    EXPECT_EQ(renderer.commandsOfKind(Kind::kClear).size(), 1u);
}

TEST_F(RenderTextureTest, WithoutAContextReadsBackTransparentAtItsSize) {
    RenderTexture* rt = RenderTexture::create(12, 7);
    Image* image = rt->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 12);
    EXPECT_EQ(image->getHeight(), 7);
    EXPECT_EQ(image->getPixel(3, 3), Color4B(0, 0, 0, 0));
    EXPECT_TRUE(image->isPremultipliedAlpha());
    // newImage() leaves its reference with the caller, so it is dropped here.
    image->release();
}

TEST_F(RenderTextureTest, RefusesSizesOutsideOneTo8192Pixels) {
    test::LogCapture logs;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    // 5000 points would fit, but at scale 2 they are 10000 pixels, over the limit.
    EXPECT_EQ(RenderTexture::create(5000, 10, RenderTexture::DepthStencil::kNone, 2), nullptr);
    EXPECT_EQ(logs.lines().size(), 2u);
}

}  // namespace
}  // namespace stage
