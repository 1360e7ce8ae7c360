// RVSprite: factories, lazy and background loading, stored opacity and tint,
// picture suffixes, the disabled look, fades and cloning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "stage/nodes/SpriteFrame.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace {

using stage::Point;
using stage::Rect;
using stage::test::PointNear;
using stage::test::RectNear;
using stage::test::SizeNear;

// Follows a sprite's picture from file name to texture and checks what survives the changes in
// between. The asset pictures differ in size, so the content size shows which one is on display,
// with 4 x 4 standing for nothing loaded. Name, opacity and tint are kept by the sprite apart from
// the texture and applied when a picture arrives, either at once or, for a background load, after
// finishAsyncLoads. Fades and their delays are stepped on the manual clock.
class RVSpriteTest : public rvtest::RVNodeFixture {
protected:
    stage::TextureCache* cache() { return stage::TextureCache::getInstance(); }
    // The wait comes first because the pump delivers finished decodes on the calling thread; in
    // the other order a result could remain undelivered.
    void finishAsyncLoads() {
        cache()->waitForAsyncDecodes();
        cache()->pumpCompletions();
    }
};

TEST_F(RVSpriteTest, FactoriesSetFileNameAndLoadedState) {
    RVSprite* fromFile = RVSprite::create("a.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getSpriteFileName(), "a.png");
    EXPECT_TRUE(fromFile->isSpriteLoaded());
    EXPECT_THAT(fromFile->getContentSize(), SizeNear(rvtest::kASize, 0));

    // The name is remembered but the picture is not read, so the sprite shows the 4 x 4
    // placeholder.
    RVSprite* lazy = RVSprite::spriteWithoutLoad("a.png");
    ASSERT_NE(lazy, nullptr);
    EXPECT_FALSE(lazy->isSpriteLoaded());
    EXPECT_EQ(lazy->getSpriteFileName(), "a.png");
    EXPECT_THAT(lazy->getContentSize(), SizeNear(rvtest::kNoneSize, 0));

    stage::test::LogCapture log;
    EXPECT_EQ(RVSprite::create("missing.png"), nullptr);
    EXPECT_EQ(RVSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(RVSprite::createWithSpriteFrameName("no-such-frame"), nullptr);

    stage::Texture2D* texture = cache()->addImage("b.png");
    // A 10 x 12 part of the 50 x 30 picture, so the size tells the frame from the whole texture.
    // The frame's name then serves as the sprite's file name.
    stage::SpriteFrame* frame = stage::SpriteFrame::create(texture, Rect(0, 0, 10, 12));
    stage::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "b-part");
    RVSprite* framed = RVSprite::createWithSpriteFrameName("b-part");
    ASSERT_NE(framed, nullptr);
    EXPECT_TRUE(framed->isFromSpriteFrame());
    EXPECT_EQ(framed->getSpriteFileName(), "b-part");
    EXPECT_THAT(framed->getContentSize(), SizeNear(stage::Size(10, 12), 0));
    // The frame cache is shared by the process, so the entry is taken out again.
    stage::SpriteFrameCache::getInstance()->removeSpriteFrameByName("b-part");
}

TEST_F(RVSpriteTest, OpacityAndTintWaitForTheTexture) {
    RVSprite* sprite = RVSprite::spriteWithoutLoad("a.png");
    sprite->setAnchorPoint(Point(0, 0));
    // With no texture yet, both values are only stored: the live opacity stays 255 and the tint
    // white until the load below applies them.
    sprite->setOpacity2(100);
    sprite->setColor2(stage::Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor(), stage::Color3B::WHITE);
    sprite->loadSpriteTexture(false);
    EXPECT_TRUE(sprite->isSpriteLoaded());
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kASize, 0));
    EXPECT_EQ(sprite->getOpacity(), 100);
    EXPECT_EQ(sprite->getColor(), stage::Color3B(10, 20, 30));
    // The anchor was set away from the centre to show that swapping pictures, in either direction,
    // does not reset it.
    EXPECT_THAT(sprite->getAnchorPoint(), PointNear(Point(0, 0), 1e-6));

    sprite->unloadSpriteTexture();
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kNoneSize, 0));
    EXPECT_THAT(sprite->getAnchorPoint(), PointNear(Point(0, 0), 1e-6));
}

TEST_F(RVSpriteTest, BackgroundLoadCountsAsLoadedAtOnce) {
    RVSprite* sprite = RVSprite::spriteWithoutLoad("a.png");
    scene->addChild(sprite);
    sprite->setOpacity2(90);
    sprite->loadSpriteTexture(true);
    // Loaded here means requested: the flag is already true while the decode is pending and the
    // placeholder is still shown. Code that needs the real size has to wait for the completion.
    EXPECT_TRUE(sprite->isSpriteLoaded());
    EXPECT_EQ(cache()->getPendingAsyncCount(), 1u);
    sprite->loadSpriteTexture(true);  // already loaded: nothing more is asked
    EXPECT_EQ(cache()->getPendingAsyncCount(), 1u);
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kNoneSize, 0));
    finishAsyncLoads();
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kASize, 0));
    // The opacity set before the request is applied when the picture arrives.
    EXPECT_EQ(sprite->getOpacity(), 90);
}

TEST_F(RVSpriteTest, ANewerPictureIsNotReplacedByAnOlderBackgroundLoad) {
    RVSprite* sprite = RVSprite::spriteWithoutLoad(nullptr);
    // The sprite is never added to a parent, so this reference lets the test decide when it dies.
    sprite->retain();
    sprite->loadSpriteTexture("a.png", true);
    // The direct load overtakes the pending one for "a.png". When that older result is delivered
    // it must be ignored, leaving "b.png" at 50 x 30.
    sprite->loadSpriteTexture("b.png", false);
    finishAsyncLoads();
    EXPECT_EQ(sprite->getSpriteFileName(), "b.png");
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kBSize, 0));

    // A sprite that goes away with a load pending is not called back.
    sprite->loadSpriteTexture("a.png", true);
    // This gives up the test's reference and the drain gives up the pool's, so the sprite is
    // destroyed with a load pending. The last call then delivers the result with no sprite to
    // receive it.
    sprite->release();
    stage::AutoreleasePool::getInstance()->drain();
    finishAsyncLoads();
}

TEST_F(RVSpriteTest, SuffixesInsertBeforeTheExtensionOnce) {
    RVSprite* sprite = RVSprite::create("a.png");
    sprite->loadSpriteTextureAddSuffix("_selected", "", false);
    // The repeated call changes nothing: the name is "a_selected.png", not
    // "a_selected_selected.png".
    sprite->loadSpriteTextureAddSuffix("_selected", "", false);
    EXPECT_EQ(sprite->getSpriteFileName(), "a_selected.png");
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kASelectedSize, 0));
    sprite->loadSpriteTextureRemoveSuffix("_selected", false);
    EXPECT_EQ(sprite->getSpriteFileName(), "a.png");
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kASize, 0));

    RVSprite* empty = RVSprite::create();
    // With no file name there is nothing to extend, so the name stays empty.
    empty->loadSpriteTextureAddSuffix("_selected", "", false);
    EXPECT_EQ(empty->getSpriteFileName(), "");
}

TEST_F(RVSpriteTest, DisabledLookBySuffixOrExplicitFile) {
    RVSprite* sprite = RVSprite::create("a.png");
    // Disabling derives the name from the current one, "a.png" to "a_disabled.png", and enabling
    // takes the suffix off again.
    sprite->setDisabledSpriteSuffix("_disabled", nullptr);
    sprite->setEnabled(false, false);
    EXPECT_FALSE(sprite->isEnabled());
    EXPECT_EQ(sprite->getSpriteFileName(), "a_disabled.png");
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kADisabledSize, 0));
    sprite->setEnabled(true, false);
    EXPECT_EQ(sprite->getSpriteFileName(), "a.png");

    // Explicit names take over from the suffix set above: disabling now shows "b.png", and
    // enabling goes back to the given normal file.
    sprite->setDisabledFileName("b.png");
    sprite->setNormalFileName("a.png");
    sprite->setEnabled(false, false);
    EXPECT_EQ(sprite->getSpriteFileName(), "b.png");
    sprite->setEnabled(true, false);
    EXPECT_EQ(sprite->getSpriteFileName(), "a.png");
}

TEST_F(RVSpriteTest, FadeInWithDelayStartsTransparentAndEndsAtOpacity2) {
    RVSprite* sprite = addSprite(Point(100, 100));
    sprite->setOpacity2(150);
    sprite->setVisible(false);
    sprite->runActionFadeIn(0.2f, 0.1f, false, 0, false);  // hidden, not evenIfHidden: nothing
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // The opacity drops to 0 at once, but the sprite stays hidden through the delay of 0.1 s, or 6
    // frames. It is still hidden after 3 frames and visible after 9.
    sprite->runActionFadeIn(0.2f, 0.1f, true, 0, false);
    EXPECT_EQ(sprite->getOpacity(), 0);
    stepFrames(3);
    EXPECT_FALSE(sprite->isVisible());
    stepFrames(6);
    EXPECT_TRUE(sprite->isVisible());
    // 29 frames in total, about 0.48 s, are past the 0.3 s of delay and fade. The fade ends at the
    // stored 150, not at 255.
    stepFrames(20);
    EXPECT_EQ(sprite->getOpacity(), 150);
}

TEST_F(RVSpriteTest, FadeOutNeedsAVisibleLoadedSpriteAndMayHideIt) {
    RVSprite* lazy = RVSprite::spriteWithoutLoad("a.png");
    scene->addChild(lazy);
    // A sprite whose picture is not loaded starts no fade, even though it is visible.
    lazy->runActionFadeOut(0.1f, 0, true, 0, false);
    EXPECT_EQ(lazy->getNumberOfRunningActions(), 0u);

    RVSprite* sprite = addSprite(Point(100, 100));
    sprite->runActionFadeTo(1.0f, 10, 0, false);
    sprite->runActionFadeOut(0.1f, 0, true, 0, true);  // stop first: the slow fade-to is gone
    // One action, not two: the last argument removed the one-second fade before the new one was
    // added. Otherwise both would be changing the opacity together.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    stepFrames(10);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_FALSE(sprite->isVisible());
}

TEST_F(RVSpriteTest, CloneKeepsPictureLookAndOptionallyEvents) {
    RVSprite* source = addSprite(Point(50, 60));
    source->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
    source->setColor2(stage::Color3B(1, 2, 3));
    // Set on the live opacity and not through setOpacity2, yet the copy has the same value.
    source->setOpacity(77);
    source->setBlendFunc(stage::BlendFunc::ADDITIVE);
    source->addChild(stage::Node::create());

    auto* copy = dynamic_cast<RVSprite*>(source->clone(true, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSpriteFileName(), "a.png");
    EXPECT_TRUE(copy->isSpriteLoaded());
    EXPECT_EQ(copy->getOpacity(), 77);
    EXPECT_EQ(copy->getColor2(), stage::Color3B(1, 2, 3));
    EXPECT_EQ(copy->getBlendFunc(), stage::BlendFunc::ADDITIVE);
    EXPECT_THAT(copy->getPosition(), PointNear(Point(50, 60), 1e-4));
    // A sprite's children are not cloned, even though the second argument is true.
    EXPECT_EQ(copy->getChildrenCount(), 0u);
    EXPECT_TRUE(copy->isClickAble());

    // Without events the copy is not clickable and has no handler target, so it cannot call back
    // into the recorder.
    auto* quiet = dynamic_cast<RVSprite*>(source->clone(false, false));
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->isClickAble());
    EXPECT_EQ(quiet->getHandlerTarget(), nullptr);

    // The copy also takes over the unloaded state, keeping the file name so that it can be loaded
    // later.
    source->unloadSpriteTexture();
    auto* lazyCopy = dynamic_cast<RVSprite*>(source->clone(false, false));
    ASSERT_NE(lazyCopy, nullptr);
    EXPECT_FALSE(lazyCopy->isSpriteLoaded());
    EXPECT_EQ(lazyCopy->getSpriteFileName(), "a.png");
}

TEST_F(RVSpriteTest, BoundsFollowScaleAndTheWorldTransform) {
    stage::Node* parent = stage::Node::create();
    parent->setPosition(100, 200);
    scene->addChild(parent);
    RVSprite* sprite = addSprite(Point(0, 0), parent);
    sprite->setScale(2);
    // The untransformed rectangle ignores both scale and position and is just the 40 x 20 picture.
    EXPECT_THAT(sprite->getContentRectNotTransform(), RectNear(Rect(0, 0, 40, 20), 1e-4));
    EXPECT_THAT(sprite->getContentScaleSize(), SizeNear(stage::Size(80, 40), 1e-4));
    // Scaled by 2 the sprite is 80 x 40, centred on the parent's position (100, 200), so its lower
    // left corner is (100 - 40, 200 - 20).
    EXPECT_THAT(sprite->getContentRectInWorld(), RectNear(Rect(60, 180, 80, 40), 1e-3));
}

}  // namespace
