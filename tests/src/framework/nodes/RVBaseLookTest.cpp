// Looks, selection, copying and saved state of RVBase.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "support/Matchers.h"

namespace {

using stage::Point;
using stage::Rect;
using stage::test::PointNear;
using stage::test::SizeNear;
using ::testing::ElementsAre;

// Puts sprites and layers through presses, selection, copying and save and restore calls, then
// reads back opacity, colour, file name, size and transform. Handlers point at the fixture's
// recorder, which keeps the events in order and counts them by name. The toggle-selected node is
// static state of RVBase, shared by all nodes, so selecting one node can change another. Timed
// effects are stepped frame by frame at 60 frames per second, with a few frames to spare at the
// end.
const Point kCentre(384, 512);

class RVBaseLook : public rvtest::RVNodeFixture {};

TEST_F(RVBaseLook, SelectingAToggleNodeDeselectsThePreviousOneAndFiresBoth) {
    RVSprite* first = addClickSprite(Point(100, 100), recorder);
    RVSprite* second = addClickSprite(Point(300, 300), recorder);
    for (RVSprite* s : {first, second}) {
        s->setToggleSelect(true);
        s->setOnSelected(&recorder, rvselected_selector(rvtest::Recorder::selected));
    }
    tap(1, Point(100, 100));
    EXPECT_TRUE(first->getIsSelected());
    EXPECT_EQ(RVBase::getToggleSelectedObj(), first);
    EXPECT_EQ(first->getOpacity(), 200);  // the selected look stays after release

    // A full second between the taps keeps the second one from being taken together with the
    // first.
    clock_.advanceMillis(1000);
    tap(2, Point(300, 300));
    EXPECT_FALSE(first->getIsSelected());
    EXPECT_TRUE(second->getIsSelected());
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(RVBase::getToggleSelectedObj(), second);
    // The first node appears twice: once when it is selected and once when the second tap
    // deselects it, which happens before the second node reports its own selection.
    EXPECT_THAT(recorder.selectedNodes, ElementsAre(first, first, second));

    // Deselecting keeps the stored node; destroying it clears it.
    second->setIsSelected(false);
    EXPECT_EQ(RVBase::getToggleSelectedObj(), second);
    second->removeFromParent();
    // Removal can leave a reference in the autorelease pool; draining it lets the sprite be
    // destroyed before the stored node is read.
    stage::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(RVBase::getToggleSelectedObj(), nullptr);
}

// The press effect and the selected picture are independent. The first press has no selected
// picture and so changes nothing visible; the second swaps the picture but still leaves the
// opacity at 255.
TEST_F(RVBaseLook, NoClickMoveEffectLeavesOnlyTheSelectedPictureWhileHeld) {
    RVSprite* sprite = addClickSprite(kCentre, recorder);
    sprite->noClickMoveEffect();
    begin(1, kCentre);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor(), stage::Color3B::WHITE);
    // The tolerance of 0 also rules out a swapped picture of another size.
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kASize, 0));
    end(1, kCentre);
    EXPECT_EQ(recorder.count("click"), 1);

    sprite->setSelectedSpriteSuffix("_selected", nullptr, false);
    clock_.advanceMillis(1000);
    begin(2, kCentre);
    EXPECT_EQ(sprite->getSpriteFileName(), "a_selected.png");
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kASelectedSize, 0));
    EXPECT_EQ(sprite->getOpacity(), 255);
    end(2, kCentre);
    EXPECT_EQ(sprite->getSpriteFileName(), "a.png");
    EXPECT_EQ(recorder.count("click"), 2);
}

// The value 180 replaces the 200 that a held node shows without this call; the darkened colour is
// the same in both.
TEST_F(RVBaseLook, DefaultClickMoveEffectUsesOpacity180) {
    RVSprite* sprite = addClickSprite(kCentre, recorder);
    sprite->defaultClickMoveEffect();
    begin(1, kCentre);
    EXPECT_EQ(sprite->getOpacity(), 180);
    EXPECT_EQ(sprite->getColor(), stage::Color3B(166, 166, 166));
    end(1, kCentre);
    EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(RVBaseLook, ExplicitSelectedFileAndBackToTheNormalFile) {
    RVSprite* sprite = addClickSprite(kCentre, recorder);
    // The pressed picture is named outright here and not built from a suffix, so it need not share
    // a name with the normal one.
    sprite->setSelectedFileName("b.png");
    sprite->setNormalFileName("a.png");
    begin(1, kCentre);
    EXPECT_EQ(sprite->getSpriteFileName(), "b.png");
    EXPECT_THAT(sprite->getContentSize(), SizeNear(rvtest::kBSize, 0));
    end(1, kCentre);
    EXPECT_EQ(sprite->getSpriteFileName(), "a.png");
}

TEST_F(RVBaseLook, SelectionFrameSitsOnTheFourCorners) {
    RVSprite* sprite = addSprite(kCentre);
    sprite->showSelectedFrame(true);
    std::vector<stage::Sprite*> corners;
    // The order of the children matters: the checks below address the corners by index, and the
    // cast yields null for a child that is no sprite.
    for (stage::Node* child : sprite->getChildren()) corners.push_back(dynamic_cast<stage::Sprite*>(child));
    ASSERT_EQ(corners.size(), 4u);
    const float w = rvtest::kASize.width, h = rvtest::kASize.height;
    // Node space starts at the lower left, so {0, h} is the top left corner and the list runs
    // clockwise from there.
    const Point expected[] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
    // Pieces on the right are flipped on x and those at the bottom on y, which leaves the top left
    // one unflipped.
    const bool flipX[] = {false, true, true, false};
    const bool flipY[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(corners[i], nullptr);
        EXPECT_THAT(corners[i]->getPosition(), PointNear(expected[i], 1e-4));
        EXPECT_EQ(corners[i]->isFlipX(), flipX[i]);
        EXPECT_EQ(corners[i]->isFlipY(), flipY[i]);
        EXPECT_TRUE(corners[i]->isVisible());
    }
    // A new picture moves the frame to the new corners; hiding hides all four.
    sprite->loadSpriteTexture("b.png", false);
    // Index 2 is the bottom right corner, so its x follows the width of the new picture while its
    // y stays 0.
    EXPECT_THAT(corners[2]->getPosition(), PointNear(Point(rvtest::kBSize.width, 0), 1e-4));
    sprite->showSelectedFrame(false);
    // Hiding keeps the four children in place, so the collected pointers are still valid in the
    // loop below.
    EXPECT_EQ(sprite->getChildrenCount(), 4u);
    for (stage::Sprite* c : corners) EXPECT_FALSE(c->isVisible());
}

TEST_F(RVBaseLook, CopyWithoutEventsTakesTransformLookAndStateButNoHandlers) {
    RVSprite* source = addSprite(Point(120, 130));
    // Different factors for x and y would expose a copy that carries over only one of them.
    source->setScaleX(1.5f);
    source->setScaleY(0.5f);
    source->setRotation(30);
    source->setAnchorPoint(Point(0, 1));
    source->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
    source->setNewTouchPriority(-100);
    source->setToggleSelect(true);
    source->setToggleExclusive(false);
    source->setSelectedSpriteSuffix("_selected", "", false);
    source->setIsSelected(true);
    source->setEnabled(false, false);
    source->setUserTag(7);
    source->setCustomizeTouchRect(Rect(1, 2, 3, 4), true);

    RVSprite* plain = RVSprite::create("a.png");
    // With false, the transform, look and state are copied, while the clickable flag, touch
    // priority and handler target stay as they are in a new sprite.
    RVBase::copyProperties(source, plain, false);
    EXPECT_THAT(plain->getPosition(), PointNear(Point(120, 130), 1e-4));
    EXPECT_FLOAT_EQ(plain->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(plain->getRotation(), 30);
    EXPECT_THAT(plain->getAnchorPoint(), PointNear(Point(0, 1), 1e-6));
    EXPECT_TRUE(plain->getIsSelected());
    EXPECT_EQ(plain->getSpriteFileName(), "a_selected.png");  // the selected look was applied
    EXPECT_TRUE(plain->isToggleSelect());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FLOAT_EQ(plain->getUserTag(), 7);
    EXPECT_TRUE(plain->isCustomTouchRectEnabled());
    EXPECT_FALSE(plain->isClickAble());
    EXPECT_EQ(plain->getTouchPriority(), 0);
    EXPECT_EQ(plain->getHandlerTarget(), nullptr);

    RVSprite* full = RVSprite::create("a.png");
    // With true, the event part comes along too: the copy is clickable at priority -100 and calls
    // the same target as the source.
    RVBase::copyProperties(source, full, true);
    EXPECT_TRUE(full->isClickAble());
    EXPECT_EQ(full->getTouchPriority(), -100);
    EXPECT_EQ(full->getHandlerTarget(), &recorder);
}

TEST_F(RVBaseLook, RestoreSavedPositionAtOnceOrOverTime) {
    RVSprite* sprite = addSprite(Point(100, 100));
    sprite->saveCurrentPosition();
    sprite->setPosition(300, 100);
    // A duration of 0 moves the node within the call, so no frame has to pass.
    sprite->restoreSavedPosition(0);
    EXPECT_THAT(sprite->getPosition(), PointNear(Point(100, 100), 1e-4));

    sprite->setPosition(300, 100);
    sprite->restoreSavedPosition(0.3f);
    stepFrames(1);  // the action starts
    stepFrames(9);  // ~0.15 s in
    // The first frame only starts the action. Nine more are 0.15 s of 0.3 s, so the node is half
    // way from 300 to 100. The tolerance of 8 is less than the 11 points it travels in one frame.
    EXPECT_NEAR(sprite->getPositionX(), 200, 8);
    stepFrames(10);
    EXPECT_THAT(sprite->getPosition(), PointNear(Point(100, 100), 1e-3));
}

TEST_F(RVBaseLook, SavedScaleRotateAndZOrder) {
    RVSprite* sprite = addSprite(kCentre);
    sprite->setScaleX(2);
    sprite->setScaleY(3);
    sprite->setRotation(45);
    sprite->setLocalZOrder(5);
    sprite->saveCurrentScale();
    sprite->saveCurrentRotate();
    sprite->saveCurrentZOrder();
    // Overwriting all three values means that what is read later can only come from the saved
    // ones.
    sprite->setScale(1);
    sprite->setRotation(0);
    sprite->setLocalZOrder(0);
    sprite->restoreSavedScale(0);
    sprite->restoreSavedRotate(0);
    sprite->restoreSavedZOrder();
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 3);
    // The single saved scale reports the x factor, 2, and not the y factor, 3.
    EXPECT_FLOAT_EQ(sprite->getSavedScale(), 2);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 45);
    EXPECT_EQ(sprite->getLocalZOrder(), 5);
}

TEST_F(RVBaseLook, RestoreSavedEnabledChangesTouchesButNotThePicture) {
    RVLayer* layer = RVLayer::create();
    scene->addChild(layer);
    RVSprite* sprite = makeSprite(kCentre);
    sprite->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
    layer->addChild(sprite);
    sprite->setDisabledSpriteSuffix("_disabled", nullptr);
    // The recursive flag stores the child's state as well, so that the recursive restore below has
    // something to bring back for it.
    layer->saveCurrentEnabled(true);
    layer->setEnabled(false, true);
    EXPECT_EQ(sprite->getSpriteFileName(), "a_disabled.png");
    tap(1, kCentre);
    EXPECT_EQ(recorder.count("click"), 0);

    // Only the enabled flags return. The sprite keeps showing its disabled picture although the
    // next tap already clicks it.
    layer->restoreSavedEnabled(true);
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_TRUE(sprite->isEnabled());
    EXPECT_EQ(sprite->getSpriteFileName(), "a_disabled.png");
    tap(2, kCentre);
    EXPECT_EQ(recorder.count("click"), 1);
}

TEST_F(RVBaseLook, MoveInAndOutComeBackToThePosition) {
    RVSprite* sprite = addSprite(Point(100, 100));
    sprite->runActionMoveIn(0.2f, Point(0, -50), 0.1f);
    EXPECT_FALSE(sprite->isVisible());
    // The node starts at its position plus the offset, 100 - 50 = 50 on y, and is hidden until the
    // move begins.
    EXPECT_THAT(sprite->getPosition(), PointNear(Point(100, 50), 1e-4));
    // The two times add up to 0.3 s, or 18 frames.
    stepFrames(25);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_THAT(sprite->getPosition(), PointNear(Point(100, 100), 1e-3));

    sprite->runActionMoveOut(0.2f, Point(0, -50), 0);
    stepFrames(25);
    EXPECT_FALSE(sprite->isVisible());
    // After moving out, the hidden node is put back at its old position, so showing it again finds
    // it where it was.
    EXPECT_THAT(sprite->getPosition(), PointNear(Point(100, 100), 1e-3));
}

TEST_F(RVBaseLook, DelayRemoveTakesTheNodeOffAfterTheDelay) {
    RVSprite* sprite = addSprite(kCentre);
    sprite->runActionDelayRemove(0.5f);
    // Twenty frames are 0.33 s, before the delay ends; forty are 0.67 s, after it.
    stepFrames(20);
    EXPECT_EQ(sprite->getParent(), scene);
    stepFrames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(RVBaseLook, ConvertAndInstanceTypes) {
    RVSprite* sprite = RVSprite::create();
    RVLayer* layer = RVLayer::create();
    stage::Node* plain = stage::Node::create();
    // The cast gives the address of the RVBase part, which can differ from the node's own address,
    // so the two must be compared as RVBase pointers.
    EXPECT_EQ(RVBase::convertToRVBase(sprite), static_cast<RVBase*>(sprite));
    EXPECT_EQ(RVBase::convertToRVBase(layer), static_cast<RVBase*>(layer));
    EXPECT_EQ(RVBase::convertToRVBase(plain), nullptr);
    EXPECT_EQ(RVBase::convertToRVBase(nullptr), nullptr);
    EXPECT_EQ(sprite->getRVInstanceType(), 1);
    EXPECT_EQ(layer->getRVInstanceType(), 2);
    // Plain nodes and null both give -1, so a caller can ask about a node without checking it
    // first.
    EXPECT_EQ(RVBase::nodeRVInstanceType(plain), -1);
    EXPECT_EQ(RVBase::nodeRVInstanceType(nullptr), -1);
}

}  // namespace
