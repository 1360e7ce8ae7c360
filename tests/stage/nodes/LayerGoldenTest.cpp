/*
 * Draws small node trees in a GL context, compares chosen pixels, then checks the whole picture
 * against a golden image. Both tests put their layers under one root, pass it to the fixture's
 * render() and read the picture it holds. Nodes are placed with y up while picture rows count from
 * the top, so a pixel at height y sits in row 63 - y of these 64-pixel pictures.
 */
#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/core/LayerColor.h"
#include "stage/image/Image.h"
#include "stage/nodes/LayerGradient.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"
#include "support/PixelMatchers.h"

namespace stage {
namespace {

using test::pixelNear;

class LayerGolden : public test::GLTest {
protected:
    // The RefPtr takes its own reference, so release() drops the one renderToImage() handed over.
    // The returned pointer stays valid until the next render() or the end of the test.
    Image* render(Node* root, int w, int h) {
        image_ = RefPtr<Image>(renderToImage(root, w, h, Color4F(0, 0, 0, 0)));
        image_->release();
        return image_.get();
    }
    RefPtr<Image> image_;
};

TEST_F(LayerGolden, ColourLayersFillTheirContentPremultiplied) {
    Node* root = Node::create();
    LayerColor* opaque = LayerColor::create(Color4B(255, 0, 0, 255), 32, 32);
    LayerColor* half = LayerColor::create(Color4B(0, 0, 255, 128), 32, 32);
    half->setPosition(16, 16);
    // Child order is draw order here: the blue square, covering points 16..48, must blend over the
    // red one.
    root->addChild(opaque);
    root->addChild(half);
    Image* image = render(root, 64, 64);
    ASSERT_TRUE(image);
    // Rows from the top: the red layer covers the bottom-left 32 x 32.
    EXPECT_TRUE(pixelNear(image->getPixel(4, 60), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(image->getPixel(60, 4), Color4B(0, 0, 0, 0)));
    // Half blue over red: (127, 0, 128) with full alpha; alone: premultiplied.
    EXPECT_TRUE(pixelNear(image->getPixel(20, 44), Color4B(127, 0, 128, 255)));
    EXPECT_TRUE(pixelNear(image->getPixel(44, 20), Color4B(0, 0, 128, 128)));
    EXPECT_TRUE(test::matchesGolden(image, "layer_color"));
}

TEST_F(LayerGolden, GradientRunsAlongItsVector) {
    Node* root = Node::create();
    LayerGradient* down = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    down->changeWidthAndHeight(32, 64);
    LayerGradient* diagonal =
        LayerGradient::create(Color4B(255, 255, 0, 255), Color4B(0, 255, 255, 64), Point(1, 1));
    diagonal->changeWidthAndHeight(32, 64);
    diagonal->setPosition(32, 0);
    root->addChild(down);
    root->addChild(diagonal);
    Image* image = render(root, 64, 64);
    ASSERT_TRUE(image);
    // The default vector (0, -1) starts at the top.
    EXPECT_TRUE(pixelNear(image->getPixel(16, 0), Color4B(251, 0, 4, 255), 6));
    EXPECT_TRUE(pixelNear(image->getPixel(16, 63), Color4B(4, 0, 251, 255), 6));
    EXPECT_TRUE(pixelNear(image->getPixel(16, 32), Color4B(128, 0, 128, 255), 6));
    // (1, 1) starts bottom-left and ends top-right, opacity falling to 64.
    EXPECT_TRUE(pixelNear(image->getPixel(32, 63), Color4B(255, 255, 0, 255), 8));
    // The end colour (0, 255, 255) is premultiplied by its alpha: 255 * 64 / 255 = 64.
    EXPECT_TRUE(pixelNear(image->getPixel(63, 0), Color4B(0, 64, 64, 64), 8));
    EXPECT_TRUE(test::matchesGolden(image, "layer_gradient"));
}

}  // namespace
}  // namespace stage
