// Flower-print dots on the enlarged nail: stamping, stepping back, removing a
// tapped dot while no dot picture is chosen, and clipping to the nail.
#include "model/FlowerPointLayer.h"
#include "src/model/ModelFixture.h"

namespace modeltest {
namespace {

constexpr const char* kDot = "game/kits/flowerPrint/dot/003/003_002.png";

class Dots : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        if (IsSkipped()) return;
        openNail(3);
        dots = model->getCurrentSharedLayer()->flowerLayer;
        ASSERT_NE(dots, nullptr);
        model->setCurCategoryName("flowerPrint");
        model->setFlowerPrintImage(kDot);
        ASSERT_STREQ(model->getCurFlowerImgFile(), kDot);
    }
    /// The dots' positions in the picture, oldest first.
    std::vector<stage::Point> positions() const {
        std::vector<stage::Point> out;
        for (RVSprite* dot : dots->getDots()) out.push_back(dot->getPosition());
        return out;
    }
    FlowerPointLayer* dots = nullptr;
};

TEST_F(Dots, ThreeDotsStepBackOneByOne) {
    tap(onNail(0.3f, 0.3f));
    tap(onNail(0.5f, 0.5f));
    tap(onNail(0.7f, 0.7f));
    ASSERT_EQ(dots->getDots().size(), 3u);
    ASSERT_EQ(dots->getTapAreas().size(), 3u);
    EXPECT_TRUE(model->getOwnDesign());
    const stage::Point first = positions()[0];
    stage::Size nail = model->getClipSprite()->getContentSize();
    EXPECT_NEAR(first.x, nail.width * 0.3f, 0.01) << "placed in the picture's space";
    EXPECT_NEAR(first.y, nail.height * 0.3f, 0.01);

    for (size_t left : {2u, 1u}) {
        model->undoLastStepDraw();
        EXPECT_EQ(dots->getDots().size(), left);
        EXPECT_EQ(dots->getTapAreas().size(), left);
    }
    EXPECT_EQ(positions()[0], first);
    model->undoLastStepDraw();
    EXPECT_TRUE(dots->getDots().empty());
    model->undoLastStepDraw();
    EXPECT_TRUE(dots->getDots().empty());
    EXPECT_TRUE(dots->getTapAreas().empty());
}

TEST_F(Dots, WithNoDotPictureATapRemovesExactlyThatDot) {
    tap(onNail(0.2f, 0.2f));
    tap(onNail(0.5f, 0.5f));
    tap(onNail(0.8f, 0.8f));
    std::vector<stage::Point> before = positions();
    // With a picture chosen a tap on a dot adds another.
    tap(onNail(0.5f, 0.5f));
    ASSERT_EQ(dots->getDots().size(), 4u);
    model->undoLastStepDraw();

    model->setFlowerPrintImage(nullptr);
    EXPECT_EQ(model->getCurFlowerImgFile(), nullptr);
    tap(onNail(0.5f, 0.5f));
    ASSERT_EQ(dots->getDots().size(), 2u);
    EXPECT_EQ(dots->getTapAreas().size(), 2u);
    EXPECT_EQ(positions()[0], before[0]);
    EXPECT_EQ(positions()[1], before[2]);
    tap(onNail(0.5f, 0.5f));  // nothing there any more
    EXPECT_EQ(dots->getDots().size(), 2u);
}

TEST_F(Dots, DotsBesideTheNailArePlacedButClippedAway) {
    RVSprite* shape = model->getClipSprite();
    stage::Size nail = shape->getContentSize();
    tap(shape->convertToWorldSpace(stage::Point(-12, nail.height * 0.5f)));  // within the 20-point margin
    ASSERT_EQ(dots->getDots().size(), 1u);
    tap(shape->convertToWorldSpace(stage::Point(-30, nail.height * 0.5f)));  // beyond it
    EXPECT_EQ(dots->getDots().size(), 1u);
    // The nail's top corners are rounded: a dot centred in the corner of
    // the picture lies where the nail is transparent.
    const stage::Point corner(3, nail.height - 3);
    tap(shape->convertToWorldSpace(corner));
    tap(onNail(0.5f, 0.5f));
    ASSERT_EQ(dots->getDots().size(), 3u);
    stepFrames(1);
    auto picture = pictureOf(dots->getRenderTexture());
    EXPECT_EQ(alphaAt(picture.get(), static_cast<int>(corner.x), static_cast<int>(corner.y)), 0)
        << "the dot in the corner is clipped";
    EXPECT_GT(
        alphaAt(picture.get(), static_cast<int>(nail.width * 0.5f), static_cast<int>(nail.height * 0.5f)),
        127)
        << "the dot on the nail shows";
}

}  // namespace
}  // namespace modeltest
