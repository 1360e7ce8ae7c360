// Golden screens of one hand designed through touches on the real content:
// the hand page, a nail opened by tapping it, painted in two colours, with a
// sticker and dots, then applied to all nails and seen on the hand page.
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "src/model/ModelFixture.h"
#include "support/GoldenImage.h"

namespace modeltest {
namespace {

class ModelGolden : public ModelFixture {
protected:
    stage::RefPtr<stage::Image> screen() {
        stepFrames(2);  // what a stroke composes shows at the next frame
        return adopt(renderToImage(scene, 768, 1024, stage::Color4F(0.96f, 0.93f, 0.95f, 1)));
    }
    /// Strokes across the nail from left to right at the given heights (fractions of the nail).
    void paintRows(std::initializer_list<float> rows) {
        for (float fy : rows) {
            std::vector<stage::Point> points;
            for (float fx = 0.0f; fx <= 1.1f; fx += 0.1f) points.push_back(onNail(fx, fy));
            drag(points);
        }
    }
};

TEST_F(ModelGolden, OneHandDesignedThroughTouches) {
    EXPECT_TRUE(stage::test::matchesGoldenScreen(screen().get(), "model/hand_start"));

    openNail(1);
    EXPECT_TRUE(stage::test::matchesGoldenScreen(screen().get(), "model/finger_open"));

    choose("pure_color", "003.png");
    paintRows({0.05f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.75f, 0.85f, 0.95f});
    choose("pure_color", "009.png");
    paintRows({0.35f, 0.65f});
    EXPECT_TRUE(stage::test::matchesGoldenScreen(screen().get(), "model/finger_two_colours"));

    choose("diamond", "002.png");
    model->setCurCategoryName("flowerPrint");
    model->setFlowerPrintImage("game/kits/flowerPrint/dot/002/002_001.png");
    tap(onNail(0.3f, 0.2f));
    tap(onNail(0.5f, 0.15f));
    tap(onNail(0.7f, 0.2f));
    EXPECT_TRUE(stage::test::matchesGoldenScreen(screen().get(), "model/finger_sticker_dots"));

    model->applyAllFingers();
    model->showPage(kPageHand, 0);
    EXPECT_TRUE(stage::test::matchesGoldenScreen(screen().get(), "model/hand_applied"));
}

}  // namespace
}  // namespace modeltest
