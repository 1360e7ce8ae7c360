/*
 * Checks scissor boxes on real pixels by drawing layers larger than the box into a 64 x 64 render
 * texture. Two boxes are nested and popped again, then a small layer is drawn in a corner that
 * neither box covers. Boxes are given with y upwards while the image is read from the top row
 * down, so the sampled rows are flipped.
 */
#include <gtest/gtest.h>

#include "stage/base/RefPtr.h"
#include "stage/core/LayerColor.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"
#include "support/PixelMatchers.h"

namespace stage {
namespace {

using test::pixelNear;

class ScissorGolden : public test::GLTest {};

TEST_F(ScissorGolden, DrawingIsClippedToTheBoxAndPopSwitchesItOff) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 64, 64);
    LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), 16, 16);
    rt->beginWithClear(0, 0, 0, 1);
    renderer()->pushScissorInPixels(Rect(8, 8, 24, 16));
    red->visit(renderer(), AffineTransform::IDENTITY);
    // An inner box replaces the outer one rather than intersecting it.
    renderer()->pushScissorInPixels(Rect(40, 40, 20, 20));
    red->visit(renderer(), AffineTransform::IDENTITY);
    renderer()->popScissor();
    renderer()->popScissor();
    green->visit(renderer(), AffineTransform::IDENTITY);  // unclipped again
    rt->end();

    Image* image = rt->newImage();
    ASSERT_TRUE(image);
    // Rows from the top: the box (8..32, 8..24) in points is rows 40..56.
    EXPECT_TRUE(pixelNear(image->getPixel(20, 50), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(image->getPixel(34, 50), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(image->getPixel(20, 38), Color4B(0, 0, 0, 255)));
    // Row 14 is height 49, inside the inner box but outside the outer one; had the boxes been
    // intersected, this pixel would be black.
    EXPECT_TRUE(pixelNear(image->getPixel(50, 14), Color4B(255, 0, 0, 255)));
    // Row 62 is height 1, below both boxes, so green appears here only if the last pop turned
    // clipping off.
    EXPECT_TRUE(pixelNear(image->getPixel(2, 62), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(test::matchesGolden(image, "scissor_clip"));
    image->release();
}

}  // namespace
}  // namespace stage
