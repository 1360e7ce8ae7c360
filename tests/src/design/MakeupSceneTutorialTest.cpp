#include <gtest/gtest.h>

#include "MakeupSceneFixture.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "model/ModelLayer.h"

namespace designtest {
namespace {

class MakeupSceneTutorialTest : public MakeupSceneFixture {
protected:
    /// The indexes of the visible pictures of a hint sub-layer.
    std::vector<int> shown(const char* name) const {
        std::vector<int> out;
        RVLayerJson* layout = makeup->getTutorialLayer();
        RVLayer* hints = layout ? layout->getSubLayerByKey(name) : nullptr;
        if (!hints) return out;
        for (size_t i = 0; i < hints->getChildrenCount(); ++i) {
            if (hints->getChildren().at(i)->isVisible()) out.push_back(static_cast<int>(i));
        }
        return out;
    }
    int pictureCount(const char* name) const {
        return static_cast<int>(makeup->getTutorialLayer()->getSubLayerByKey(name)->getChildrenCount());
    }
    void openNail(int nail) {
        tapNode(makeup->getCurrentHand()->getHandLayout()->getSubLayerByKey(
            ("click_rect_" + std::to_string(nail)).c_str()));
        stepSeconds(0.5);
        ASSERT_EQ(makeup->getCurrentHand()->getPage(), kPageFinger);
    }
    void chooseRing() {
        openCategory("btn_rings#rings");
        stage::Node* ring = listItem("rings", "common", 2);
        ASSERT_NE(ring, nullptr);
        tapNode(ring);
        stepFrames(2);
    }
    /// Taps the place of the first ring on the current hand, which puts the chosen ring there.
    void applyRing() {
        ModelLayer* hand = makeup->getCurrentHand();
        stage::Vector<RVSprite*> rings = hand->getCategoryOperatingSprites("rings");
        ASSERT_FALSE(rings.empty());
        const char* key = hand->getHandLayout()->getSubKeyByNode(rings.at(0));
        ASSERT_NE(key, nullptr);
        RVLayer* area = hand->getHandLayout()->getSubLayerByKey((std::string(key) + "_rect").c_str());
        ASSERT_NE(area, nullptr);
        tapNode(area);
        stepFrames(2);
    }
};

TEST_F(MakeupSceneTutorialTest, NailHintWalksItsPicturesAndGoesOnOnTheOtherHand) {
    enterAndChooseTheme();
    RVLayerJson* layout = makeup->getTutorialLayer();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getLocalZOrder(), 11);
    // Each picture waits 1 s, fades in and out over 2 s, then the next one shows.
    const int count = pictureCount("left_nail");
    ASSERT_GE(count, 2);
    const int first = MakeupScene::s_hintFrameIndex;
    EXPECT_EQ(shown("left_nail"), (std::vector<int>{first}));
    for (int step = 1; step <= count; ++step) {
        stepSeconds(3.0);
        EXPECT_EQ(shown("left_nail"), (std::vector<int>{(first + step) % count})) << step;
    }
    EXPECT_TRUE(shown("right_nail").empty());

    const int before = MakeupScene::s_hintFrameIndex;
    tapUI("right_hand");
    stepFrames(1);
    EXPECT_TRUE(shown("left_nail").empty());
    EXPECT_EQ(shown("right_nail"), (std::vector<int>{(before + 1) % count}));
}

TEST_F(MakeupSceneTutorialTest, OpeningANailEndsTheNailHintForTheRestOfTheProcess) {
    enterAndChooseTheme();
    openNail(3);
    EXPECT_FALSE(makeup->isHandHintOn());
    EXPECT_TRUE(MakeupScene::s_fingerHintDone);
    // The ring hint may still come: the layout stays, all hidden.
    ASSERT_NE(makeup->getTutorialLayer(), nullptr);
    for (const char* name : {"left_nail", "right_nail", "left_rings", "right_rings"}) {
        EXPECT_TRUE(shown(name).empty()) << name;
    }
    stepSeconds(4.0);
    EXPECT_TRUE(shown("left_nail").empty());

    // A later visit starts without it.
    enterScene();
    stepSeconds(1.0);
    EXPECT_FALSE(makeup->isHandHintOn());
    EXPECT_TRUE(shown("left_nail").empty());
}

TEST_F(MakeupSceneTutorialTest, RingHintPulsesFromTheChoiceUntilARingIsApplied) {
    enterAndChooseTheme();
    chooseRing();
    EXPECT_TRUE(makeup->isRingsHintOn());
    EXPECT_FALSE(makeup->isHandHintOn());
    const std::vector<int> all = shown("left_rings");
    EXPECT_EQ(static_cast<int>(all.size()), pictureCount("left_rings"));
    EXPECT_TRUE(shown("left_nail").empty());
    // It keeps pulsing.
    stepSeconds(1.5);
    RVLayer* rings = makeup->getTutorialLayer()->getSubLayerByKey("left_rings");
    EXPECT_GT(rings->getChildren().at(0)->getOpacity(), 64);
    stepSeconds(7.0);
    EXPECT_EQ(shown("left_rings"), all);

    // Another category first hides it; the next ring choice brings it back.
    openCategory("btn_bracelet#bracelet");
    EXPECT_FALSE(makeup->isRingsHintOn());
    EXPECT_TRUE(shown("left_rings").empty());
    chooseRing();
    EXPECT_EQ(shown("left_rings"), all);

    // A ring on a finger ends it for good; with the nail hint over too the layout goes.
    applyRing();
    EXPECT_TRUE(MakeupScene::s_ringsHintDone);
    EXPECT_EQ(makeup->getTutorialLayer(), nullptr);
    chooseRing();
    EXPECT_EQ(makeup->getTutorialLayer(), nullptr);
}

}  // namespace
}  // namespace designtest
