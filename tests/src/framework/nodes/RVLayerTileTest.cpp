// The tiled layer and the repeating sprite: where the grid's tiles lie and
// how big it is, that it is drawn as one batch, the repeat wrap on a
// power-of-two picture (and clamping, with a log line, on any other), and
// what an unusable picture or an empty grid gives.
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "framework/nodes/RVLayerTile.h"
#include "framework/nodes/RVSpriteTile.h"
#include "stage/nodes/SpriteBatchNode.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

using stage::Point;
using stage::Rect;
using stage::test::PointNear;
using stage::test::RectNear;

namespace {

// Checks the tiled layer and the repeating sprite against two blank pictures, one with
// power-of-two sides (64 x 32) and one without (100 x 40). SetUp runs the base fixture first,
// because addPictureFolder appends to the search paths that fixture has just set. The geometry and
// wrap cases read the created nodes directly, while the batching case adds its layer to the scene
// and steps a frame so that a recording renderer can collect the draws.
class RVLayerTileTest : public rvtest::RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        addPictureFolder("tiles",
                         {{"tile100x40.png", stage::Size(100, 40)}, {"tile64x32.png", stage::Size(64, 32)}});
    }
};

TEST_F(RVLayerTileTest, GridGrowsRightAndDownFromTheFirstTilesTopLeftCorner) {
    // At scale 0.5 the 100 x 40 picture gives tiles of 50 x 20, so 3 columns by 2 rows cover 150 x
    // 40.
    RVLayerTile* layer = RVLayerTile::create("tile100x40.png", 0.5f, 3, 2);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getOneTileWidth(), 50);
    EXPECT_FLOAT_EQ(layer->getOneTileHeight(), 20);
    EXPECT_FLOAT_EQ(layer->getTileWidth(), 150);
    EXPECT_FLOAT_EQ(layer->getTileHeight(), 40);

    std::vector<Point> corners;
    for (stage::Node* tile : layer->getBatch()->getChildren()) {
        EXPECT_THAT(tile->getBoundingBox().size, stage::test::SizeNear(stage::Size(50, 20), 1e-4));
        corners.push_back(tile->getPosition());
    }
    // ElementsAre also fixes the child order: a whole row from left to right, then the next row 20
    // lower.
    EXPECT_THAT(corners,
                ::testing::ElementsAre(PointNear(Point(0, 0), 1e-4), PointNear(Point(50, 0), 1e-4),
                                       PointNear(Point(100, 0), 1e-4), PointNear(Point(0, -20), 1e-4),
                                       PointNear(Point(50, -20), 1e-4), PointNear(Point(100, -20), 1e-4)));
    // Anchor (0, 1): each position is the tile's top-left corner.
    EXPECT_THAT(layer->getBatch()->getChildren().at(4)->getBoundingBox(),
                RectNear(Rect(50, -40, 50, 20), 1e-4));
}

TEST_F(RVLayerTileTest, AllTilesAreOneDraw) {
    stage::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    RVLayerTile* layer = RVLayerTile::create("tile100x40.png", 1.0f, 4, 5);
    ASSERT_NE(layer, nullptr);
    // The grid hangs below the layer's origin, so the layer is raised: 5 rows of 40 reach from y
    // 1024 down to 824.
    layer->setPosition(0, 1024);
    scene->addChild(layer);
    stepFrames(1);
    auto draws = renderer.commandsOfKind(stage::RecordingRenderer::Kind::kDraw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->quads.size(), 20u);
    EXPECT_EQ(draws[0]->texture, layer->getBatch()->getTexture());
    // The renderer is a local of this test, so the director has to let go of it before it goes out
    // of scope.
    director()->setRenderer(nullptr);
}

TEST_F(RVLayerTileTest, NoPictureOrAnEmptyGridMakesNoLayer) {
    stage::test::LogCapture log;
    EXPECT_EQ(RVLayerTile::create("missing.png", 1, 2, 2), nullptr);
    EXPECT_TRUE(log.contains("missing.png"));
    EXPECT_EQ(RVLayerTile::create("tile100x40.png", 1, 0, 2), nullptr);
    EXPECT_EQ(RVLayerTile::create(nullptr, 1, 2, 2), nullptr);
}

TEST_F(RVLayerTileTest, SpriteRepeatsAPowerOfTwoPictureAcrossItsRectangle) {
    RVSpriteTile* strip = RVSpriteTile::create("tile64x32.png", Rect(0, 0, 300, 64));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getContentSize(), stage::Size(300, 64));
    EXPECT_TRUE(strip->getTexture()->getTexParameters().repeat);
    EXPECT_TRUE(strip->getTexture()->getTexParameters().linear);
    // The quad reaches past the picture's edge: 300 / 64 turns across.
    const auto& quad = strip->getQuad();
    // Taking the difference of the two corners measures the repeat count, 4.6875, wherever the
    // texture coordinates start.
    EXPECT_NEAR(quad.br.texCoords.u - quad.bl.texCoords.u, 300.0f / 64, 1e-4);

    // The capture starts only now, so the line it finds comes from the 100 x 40 picture and not
    // from the strip above.
    stage::test::LogCapture log;
    RVSpriteTile* odd = RVSpriteTile::create("tile100x40.png", Rect(0, 0, 300, 80));
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->getTexture()->getTexParameters().repeat) << "GLES 2 cannot repeat 100 x 40";
    EXPECT_TRUE(log.contains("tile100x40.png"));
    EXPECT_EQ(RVSpriteTile::create("missing.png", Rect(0, 0, 10, 10)), nullptr);
}

}  // namespace
