// A pair of hands designed through touches on the real content (paint, a
// nail wrap, a sticker, dots, apply-to-all, a bracelet, a tapped-in ring,
// another skin), captured, saved, read back and restored into two fresh
// hands, looks the same on the hand page and on every designed nail's page
// of both hands (the passing sparkles aside). Tolerance: at most 2 levels per channel per pixel (the
// restore is expected to be exact; the margin covers only GL rounding).
#include <filesystem>

#include "model/DesignSnapshot.h"
#include "model/DesignStore.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "src/model/ModelFixture.h"
#include "stage/particles/ParticleSystem.h"

namespace modeltest {
namespace {

class DesignRoundTrip : public ModelFixture {
protected:
    void TearDown() override {
        if (!root.empty()) std::filesystem::remove_all(root);
        ModelFixture::TearDown();
    }
    /// The hand alone in the scene once its panels have settled, without its
    /// passing sparkles (effects, not design).
    stage::RefPtr<stage::Image> screen(ModelLayer* hand) {
        scene->addChild(hand);
        stepSeconds(1.0);
        for (stage::ParticleSystem* sparkle : {hand->getPaintParticle(), hand->getDressParticle()})
            if (sparkle) sparkle->setVisible(false);
        stage::RefPtr<stage::Image> image =
            adopt(renderToImage(scene, 768, 1024, stage::Color4F(0.96f, 0.93f, 0.95f, 1)));
        hand->removeFromParentAndCleanup(false);
        return image;
    }
    void paintRows(std::initializer_list<float> rows) {
        for (float fy : rows) {
            std::vector<stage::Point> points;
            for (float fx = 0.0f; fx <= 1.1f; fx += 0.1f) points.push_back(onNail(fx, fy));
            drag(points);
        }
    }
    /// Takes `hand` out of the scene (kept alive) so that taps reach only the next one.
    stage::RefPtr<ModelLayer> setAside(ModelLayer* hand) {
        stage::RefPtr<ModelLayer> kept(hand);
        hand->removeFromParentAndCleanup(false);
        return kept;
    }

    std::string root;
};

TEST_F(DesignRoundTrip, RestoredHandsLookTheSameOnEveryPage) {
    // 1. the left hand: nail 1 wrapped, painted, with a sticker and dots, applied to all;
    //    a bracelet and a ring on the hand; nail 3 painted again and left open
    ModelLayer* left = model;
    openNail(1);
    choose("nail_wrap", "003.png");
    choose("pure_color", "003.png");
    paintRows({0.2f, 0.4f, 0.6f, 0.8f});
    choose("diamond", "002.png");
    drag({onNail(0.5f, 0.5f), onNail(0.55f, 0.6f), onNail(0.6f, 0.7f)});
    model->setCurCategoryName("flowerPrint");
    model->setFlowerPrintImage("game/kits/flowerPrint/dot/002/002_001.png");
    tap(onNail(0.3f, 0.2f));
    tap(onNail(0.7f, 0.25f));
    model->applyAllFingers();
    model->showPage(kPageHand, 0);
    choose("bracelet", "002.png", "common");
    choose("rings", "003.png", "common");
    tapNode(model->getHandLayout()->getSubLayerByKey("rings#2_rect"));
    openNail(3);
    choose("pure_color", "009.png");
    paintRows({0.5f});
    stage::RefPtr<ModelLayer> leftKept = setAside(left);

    // 2. the right hand: another skin, nail 2 painted with a sticker, back on the hand page
    model = makeHand(2);
    stepFrames(1);
    choose("hand_skin", "002.png", "common");
    openNail(2);
    choose("glisten_color", "004.png");
    paintRows({0.3f, 0.7f});
    choose("diamondPaster", "001.png");
    model->showPage(kPageHand, 0);
    ModelLayer* right = model;
    stage::RefPtr<ModelLayer> rightKept = setAside(right);

    // 3. captured, saved and read back
    design_snapshot::Capture captured = design_snapshot::capture(
        left, right, design_snapshot::Scene{"wedding", "game/kits/bg/wedding/002.png", nullptr, 2, 1}, true);
    EXPECT_FALSE(captured.document.hands[0].nails[0].stickers.empty());
    EXPECT_EQ(captured.document.hands[0].nails[4].dots.size(), 2u);
    EXPECT_FALSE(captured.document.hands[0].nails[2].painting.empty());
    EXPECT_FALSE(captured.document.hands[0].nails[0].clips.empty());
    EXPECT_FALSE(captured.document.thumbnail.empty());
    char path[] = "/tmp/varnelle-roundtrip-XXXXXX";
    ASSERT_NE(mkdtemp(path), nullptr);
    root = path;
    DesignStore store(root);
    ASSERT_TRUE(store.save("1", captured.document, captured.pictures));
    DesignDocument document;
    DesignStore::Pictures pictures;
    ASSERT_TRUE(store.load("1", document, pictures));
    EXPECT_EQ(document, captured.document);

    // 4. two fresh hands rebuilt from it
    ModelLayer* newLeft = makeHand(1);
    stage::RefPtr<ModelLayer> newLeftKept = setAside(newLeft);
    ModelLayer* newRight = makeHand(2);
    stage::RefPtr<ModelLayer> newRightKept = setAside(newRight);
    design_snapshot::restore(document, pictures, newLeft, newRight);
    EXPECT_EQ(newLeft->getPage(), kPageFinger);
    EXPECT_EQ(newLeft->getCurrentFinger(), 3);

    auto same = [&](ModelLayer* a, ModelLayer* b, const char* what) {
        SCOPED_TRACE(what);
        stage::RefPtr<stage::Image> x = screen(a), y = screen(b);
        EXPECT_TRUE(samePixels(x.get(), y.get()));
        if (!samePixels(x.get(), y.get())) {
            x->saveToFile(std::string(VARNELLE_TEST_OUTPUT_DIR) + "/roundtrip_" + what + "_saved.png");
            y->saveToFile(std::string(VARNELLE_TEST_OUTPUT_DIR) + "/roundtrip_" + what + "_restored.png");
        }
    };
    same(left, newLeft, "left_finger_3");
    for (ModelLayer* hand : {left, newLeft}) hand->showPage(kPageHand, 0);
    same(left, newLeft, "left_hand");
    same(right, newRight, "right_hand");
    for (int nail : {1, 5}) {
        for (ModelLayer* hand : {left, newLeft}) {
            hand->showPage(kPageHand, 0);
            hand->showPage(kPageFinger, nail);
        }
        same(left, newLeft, nail == 1 ? "left_finger_1" : "left_finger_5");
    }
    for (ModelLayer* hand : {right, newRight}) hand->showPage(kPageFinger, 2);
    same(right, newRight, "right_finger_2");

    // 5. the restored hand goes on being designed like the original
    EXPECT_EQ(newRight->getSharedLayer(2)->geometryLayer->getStickers().size(),
              right->getSharedLayer(2)->geometryLayer->getStickers().size());
    EXPECT_EQ(newLeft->getSharedLayer(1)->flowerLayer->getTapAreas().size(), 2u);
}

}  // namespace
}  // namespace modeltest
