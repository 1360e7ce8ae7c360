/*
 * Draws into render textures in a GL context, reads the pixels back and checks them, covering
 * nesting, pixel replacement, context reload, depth and stencil buffers, and saving. Nodes are
 * visited by hand between a begin call and its end(); a bare clear() needs no such pair.
 * newImage() then gives a picture whose rows start at the top, or at the bottom when passed false.
 * That picture comes with a reference the test must give up, which adopt() does.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "stage/base/RefPtr.h"
#include "stage/core/LayerColor.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Texture2D.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/PixelMatchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using test::pixelNear;

class RenderTextureGolden : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop too
        // before it creates a texture.
        if (IsSkipped()) return;
        Image* picture = test::newQuadrantImage(32);
        texture_ = Texture2D::createWithImage(picture);
        picture->release();
    }
    // Takes over the reference a new picture comes with: the RefPtr retains it, then the caller's
    // count is dropped, leaving one owner. Null yields an empty RefPtr.
    static RefPtr<Image> adopt(Image* image) {
        RefPtr<Image> held(image);
        if (image) image->release();
        return held;
    }
    RefPtr<Texture2D> texture_;
};

TEST_F(RenderTextureGolden, NodesLandAtTheirPositionAndScaleAndReadBackTopDown) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_TRUE(rt);
    Sprite* s = Sprite::createWithTexture(texture_);
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(8, 8);
    s->setScale(0.5f);
    rt->beginWithClear(0, 0, 0, 1);
    s->visit(renderer(), AffineTransform::IDENTITY);
    // The same sprite is moved and drawn again within one pass, so the first copy must keep the
    // transform it had when visited.
    s->setPosition(32, 32);
    s->setScale(1);
    s->visit(renderer(), AffineTransform::IDENTITY);
    rt->end();

    RefPtr<Image> image = adopt(rt->newImage());
    ASSERT_EQ(image->getWidth(), 64);
    // The small copy spans points 8..24 (y up), so picture rows 40..56.
    EXPECT_TRUE(pixelNear(image->getPixel(10, 42), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(image->getPixel(22, 54), Color4B(255, 255, 255, 255)));
    // The full-size copy's top-left red quadrant is at the picture's top.
    EXPECT_TRUE(pixelNear(image->getPixel(36, 4), Color4B(255, 0, 0, 255)));
    // Unflipped read-back starts with the bottom row.
    RefPtr<Image> raw = adopt(rt->newImage(false));
    EXPECT_EQ(raw->getPixel(36, 63 - 4), image->getPixel(36, 4));
    EXPECT_TRUE(test::matchesGolden(image.get(), "render_texture_draw"));

    // Its sprite shows the picture upright, centred on the node's position.
    rt->setPosition(32, 32);
    // Centred at (32, 32), the 64-point picture fills the 64 x 64 view exactly, so the earlier
    // pixel positions apply again.
    RefPtr<Image> shown = adopt(renderToImage(rt, 64, 64, Color4F(0, 0, 0, 0)));
    EXPECT_TRUE(pixelNear(shown->getPixel(36, 4), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(shown->getPixel(22, 54), Color4B(255, 255, 255, 255)));
}

TEST_F(RenderTextureGolden, NestedPassesRestoreTheOuterTarget) {
    RenderTexture* outer = RenderTexture::create(32, 32);
    RenderTexture* inner = RenderTexture::create(16, 16);
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 8, 8);
    LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), 8, 8);
    green->setPosition(24, 24);

    outer->beginWithClear(0, 0, 0, 1);
    red->visit(renderer(), AffineTransform::IDENTITY);
    // Starts a second pass before the outer one has ended, so inner->end() has to bring back the
    // outer target rather than the window.
    inner->beginWithClear(0, 0, 1, 1);
    red->visit(renderer(), AffineTransform::IDENTITY);
    inner->end();
    // Back on the outer picture with its own 32-point projection.
    green->visit(renderer(), AffineTransform::IDENTITY);
    outer->end();

    RefPtr<Image> o = adopt(outer->newImage());
    RefPtr<Image> i = adopt(inner->newImage());
    EXPECT_TRUE(pixelNear(o->getPixel(2, 30), Color4B(255, 0, 0, 255)));
    // Green covers points 24..32, and row 2 is height 29. Under the inner 16-point projection it
    // would fall outside the picture.
    EXPECT_TRUE(pixelNear(o->getPixel(28, 2), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(pixelNear(o->getPixel(16, 16), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(i->getPixel(2, 14), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(i->getPixel(12, 2), Color4B(0, 0, 255, 255)));
    EXPECT_EQ(renderer()->getRenderTarget().framebuffer, renderer()->getViewState().windowFramebuffer);
}

TEST_F(RenderTextureGolden, ReplacedPixelsStayUnderTheSameNameAndCanBeDrawnOn) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->clear(1, 0, 0, 1);
    RefPtr<Image> before = adopt(rt->newImage(false));  // the canvas keeps the render texture's row order
    // Green overwrites the red just read back, so a red result later can come only from the
    // replacement.
    rt->clear(0, 1, 0, 1);
    unsigned int name = rt->getTexture()->getName();

    rt->getTexture()->rv_replaceTextureFromImage(before.get());
    rt->rv_renderTextureChanged();
    EXPECT_EQ(rt->getTexture()->getName(), name);
    EXPECT_TRUE(rt->getTexture()->getTexParameters().linear);
    RefPtr<Image> after = adopt(rt->newImage());
    EXPECT_TRUE(pixelNear(after->getPixel(8, 8), Color4B(255, 0, 0, 255)));

    // The framebuffer still draws into the replaced texture.
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 8, 16);
    // begin() without a clear keeps the red, and the blue layer covers just the left 8 of 16
    // columns.
    rt->begin();
    blue->visit(renderer(), AffineTransform::IDENTITY);
    rt->end();
    RefPtr<Image> drawn = adopt(rt->newImage());
    EXPECT_TRUE(pixelNear(drawn->getPixel(2, 8), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(pixelNear(drawn->getPixel(12, 8), Color4B(255, 0, 0, 255)));
}

TEST_F(RenderTextureGolden, ContextRecreationKeepsTheKeptPicture) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->clear(0, 0, 1, 1);
    rt->keepPicture();
    rt->clear(1, 1, 1, 1);  // not kept
    // Brings back the picture stored by keepPicture(), so the result is blue and the later white
    // clear is lost.
    RenderTexture::reloadAll();
    RefPtr<Image> image = adopt(rt->newImage());
    EXPECT_TRUE(pixelNear(image->getPixel(4, 4), Color4B(0, 0, 255, 255)));
}

TEST_F(RenderTextureGolden, DepthAndStencilBuffersMakeACompleteTarget) {
    // Capturing starts before create(), so a message logged while the buffers are set up also
    // counts.
    test::LogCapture logs;
    RenderTexture* rt = RenderTexture::create(24, 24, RenderTexture::DepthStencil::kDepth24Stencil8);
    ASSERT_TRUE(rt);
    EXPECT_NE(rt->getFramebufferName(), 0u);
    rt->beginWithClear(0, 1, 0, 1, 1, 0);
    rt->end();
    RefPtr<Image> image = adopt(rt->newImage());
    EXPECT_TRUE(pixelNear(image->getPixel(12, 12), Color4B(0, 255, 0, 255)));
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty log.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().message;
}

TEST_F(RenderTextureGolden, SavesPngAndJpeg) {
    RenderTexture* rt = RenderTexture::create(16, 8);
    rt->clear(0, 0.5f, 1, 1);
    std::string png = test::testOutputDir() + "/rt_save.png";
    std::string jpg = test::testOutputDir() + "/rt_save.jpg";
    ASSERT_TRUE(rt->saveToFile(png, RenderTexture::ImageFormat::kPng));
    ASSERT_TRUE(rt->saveToFile(jpg, RenderTexture::ImageFormat::kJpeg));
    for (const std::string& path : {png, jpg}) {
        SCOPED_TRACE(path);
        RefPtr<Image> loaded(new Image());
        loaded->release();
        ASSERT_TRUE(loaded->initWithImageFile(path));
        EXPECT_EQ(loaded->getWidth(), 16);
        EXPECT_EQ(loaded->getHeight(), 8);
        // Green 0.5 * 255 = 127.5 reads back as about 128; the tolerance of 4 leaves room for
        // JPEG's lossy coding.
        EXPECT_TRUE(pixelNear(loaded->getPixel(8, 4), Color4B(0, 128, 255, 255), 4));
    }
}

}  // namespace
}  // namespace stage
