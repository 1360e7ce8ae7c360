// The home layout's mascot, from the generated asset pack: a skeleton view
// that plays its idle loop, jumps when tapped and goes back to idling, and
// that stays clear of the play button and inside what a 9:16 phone shows.
#include <gtest/gtest.h>

#include "../nodes/RVNodeFixture.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/skeleton/RVSkeletonAnimation.h"
#include "framework/skeleton/RVSkeletonDataCache.h"

#ifdef VARNELLE_ASSET_DIR

namespace {

class HomeMascot : public rvtest::RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
    }
};

TEST_F(HomeMascot, IdlesJumpsWhenTappedAndKeepsClearOfTheButtons) {
    RVLayerJson* home = RVLayerJson::create("game/json/home.json");
    ASSERT_TRUE(home);
    RVSkeletonAnimation* mascot = home->getSubSkeletonByKey("mascot");
    ASSERT_TRUE(mascot);
    scene->addChild(home);
    EXPECT_EQ(mascot->getPlayingAnimationName(0), "idle");
    EXPECT_TRUE(mascot->isAnimationLoop(0));
    EXPECT_TRUE(mascot->getSkeleton()->findSlot("eyes")->attachment);

    // Through a whole idle loop: clear of the play button (its touch area is its
    // bounds), inside the 576 points a 9:16 phone shows (x 96 to 672) even before
    // the scene scales the layout, and above the bottle row and the bottom bar.
    const stage::Rect play = home->getSubSpriteByKey("play")->getBoundingBox();
    stage::Rect box;
    for (int frame = 0; frame < 120; frame += 5) {
        SCOPED_TRACE(frame);
        stepFrames(5);
        box = mascot->getContentRectInWorld();
        EXPECT_FALSE(box.intersectsRect(play));
        EXPECT_GE(box.getMinX(), 96);
        EXPECT_LE(box.getMaxX(), 672);
        EXPECT_GE(box.getMinY(), 190);
    }

    tap(1, stage::Point(box.getMidX(), box.getMidY()));
    EXPECT_EQ(mascot->getAnimationName(0), "tap");
    stepFrames(20);
    EXPECT_GT(mascot->getBoneWorldPosition("body").y, mascot->getPositionY() + 20);  // in the air
    stepFrames(60);
    EXPECT_EQ(mascot->getAnimationName(0), "idle");
    EXPECT_TRUE(mascot->isAnimationLoop(0));
    home->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
    RVSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
}

}  // namespace

#endif
