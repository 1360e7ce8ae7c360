// RVSkeletonAnimation on the fixture's small skeleton: slot pictures and
// their disposal, track names and queries, mixes, the completed and event
// handlers, geometry, touch registration, clones, and drawing a skeleton of
// one atlas page in one draw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "framework/skeleton/RVSkeletonAnimation.h"
#include "framework/skeleton/RVSkeletonData.h"
#include "framework/skeleton/RVSkeletonDataCache.h"
#include "framework/skeleton/RVSlotTextureRegistry.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "support/Matchers.h"

namespace {

using stage::Point;
using stage::Rect;
using stage::Size;
using stage::test::PointNear;

// Drives a small two-slot skeleton through RVSkeletonAnimation and checks what the node reports,
// whom it calls and what it draws. Each test gets a node from makeHero or from the shared data
// cache, adds it to the scene when time or touches matter, and steps the clock at 60 frames a
// second. This recorder turns handler calls into text lines, so one comparison covers their
// arguments and their order. Tests that watch reference counts or empty the cache first drain the
// autorelease pool, which would otherwise still hold references.
class SkeletonRecorder : public stage::Ref {
public:
    void completed(RVSkeletonAnimation*, int track) { lines.push_back("complete " + std::to_string(track)); }
    void event(RVSkeletonAnimation*, const std::string& name, float f, int i, const std::string& s,
               int track) {
        // std::to_string writes 0.5 as "0.500000"; the first three characters keep the expected
        // line short.
        lines.push_back(name + " " + std::to_string(f).substr(0, 3) + " " + std::to_string(i) + " " + s +
                        " " + std::to_string(track));
    }
    std::vector<std::string> lines;
};

class RVSkeletonAnimationTest : public rvtest::SkeletonFixture {
protected:
    RVSkeletonAnimation* makeHero() {
        RVSkeletonAnimation* hero =
            RVSkeletonAnimation::createWithFile("skel/hero.json", "skel/hero.atlas", 1);
        // EXPECT and not ASSERT, since gtest's fatal assertions return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(hero);
        return hero;
    }
    // Looks the slot up in the live skeleton on each call, so a test sees the attachment that is
    // there now and not one from before a change.
    static stage::skeleton::Slot* slot(RVSkeletonAnimation* node, const char* name) {
        return node->getSkeleton()->findSlot(name);
    }
};

TEST_F(RVSkeletonAnimationTest, ReplacingASlotPictureTwiceDisposesTheFirstAndClearingEmptiesTheSlot) {
    RVSkeletonAnimation* hero = makeHero();
    EXPECT_TRUE(hero->isOwnsSkeletonData());
    EXPECT_EQ(hero->getSkeletonDataFile(), "skel/hero.json");

    // "b.png" is 50 x 30; it is stretched onto the body's 20 x 30 set-up attachment.
    hero->setSlotTexture("body", "b.png", "RGBA8888");
    ASSERT_EQ(hero->getSlotTextureCount(), 1u);
    const auto* first = slot(hero, "body")->attachment;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "rvattachment");
    EXPECT_FLOAT_EQ(first->width, 20);
    EXPECT_FLOAT_EQ(first->height, 30);
    EXPECT_FLOAT_EQ(first->y, 15);
    // The region keeps the picture's own width of 50 while the attachment stays 20 wide; that
    // difference is the stretching.
    EXPECT_EQ(first->getRegion()->width, 50);
    stage::Texture2D* picture = stage::TextureCache::getInstance()->textureForKey("b.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(first->getAtlas()->getPageTexture(0), picture);

    // A registered texture, once; the key is gone again afterwards.
    stage::Texture2D* other = stage::TextureCache::getInstance()->addImage("a.png");
    // This replaces the attachment `first` points to, so `first` is not read from here on.
    hero->setSlotTexture("body", other);
    EXPECT_EQ(hero->getSlotTextureCount(), 1u);
    EXPECT_EQ(slot(hero, "body")->attachment->getAtlas()->getPageTexture(0), other);
    EXPECT_EQ(_getSlotAttachmentTexture("_slotTextureKey_"), nullptr);

    hero->setSlotTexture("head", "b.png", "RGBA8888");
    EXPECT_EQ(hero->getSlotTextureCount(), 2u);
    hero->clearSlotTexture("body");
    EXPECT_EQ(hero->getSlotTextureCount(), 1u);
    // Clearing leaves the slot empty; the set-up attachment does not come back.
    EXPECT_EQ(slot(hero, "body")->attachment, nullptr);
    // Names that do not exist change nothing.
    hero->setSlotTexture("tail", "b.png", "RGBA8888");
    hero->clearSlotTexture("tail");
    hero->setSlotTexture("head", "missing.png", "RGBA8888");
    EXPECT_EQ(hero->getSlotTextureCount(), 0u);  // the old head picture went, no new one came
}

TEST_F(RVSkeletonAnimationTest, TrackNamesPlayingNamesLoopsAndMixes) {
    RVSkeletonAnimation* hero = makeHero();
    scene->addChild(hero);
    // A track on which nothing has played counts as completed, and asking about an unused track
    // number is allowed.
    EXPECT_TRUE(hero->isSkeletonAniCompleted(0));
    EXPECT_FALSE(hero->isAnimationLoop(5));
    hero->playAnimation("walk", true, 0);
    hero->playAnimation("run", false, 0);
    EXPECT_EQ(hero->getAnimationName(0), "run");
    EXPECT_EQ(hero->getPlayingAnimationName(0), "run");
    EXPECT_FALSE(hero->isAnimationLoop(0));
    stepFrames(40);  // two thirds of a second: run (0.5 s) has finished
    EXPECT_TRUE(hero->isSkeletonAniCompleted(0));
    // The two name queries part here: the playing name empties when the animation ends, while the
    // track's name stays until something replaces it.
    EXPECT_EQ(hero->getPlayingAnimationName(0), "");
    EXPECT_EQ(hero->getAnimationName(0), "run");
    hero->playAnimation("nothing", true, 1);
    EXPECT_EQ(hero->getAnimationName(1), "");

    const char* names[] = {"walk", "run", "jump"};
    hero->setAnimationMix(names, 3, 0.2f, 0);
    // Mixes are stored per ordered pair: 3 names give 3 x 2 = 6. The next check reads a pair
    // against the list order, jump to walk.
    EXPECT_EQ(hero->getState()->getData().getMixCount(), 6u);
    EXPECT_FLOAT_EQ(
        hero->getState()->getData().getMix(hero->getAnimation("jump"), hero->getAnimation("walk")), 0.2f);
    hero->stopAnimation(0);
    EXPECT_FALSE(hero->getState()->getCurrent(0));
    EXPECT_TRUE(hero->setSkin("blue"));
    // The blue skin's head is 12 wide where the default one is 10, so the width shows that the
    // attachment was swapped.
    EXPECT_FLOAT_EQ(slot(hero, "head")->attachment->width, 12);
    EXPECT_FALSE(hero->setSkin("green"));
}

TEST_F(RVSkeletonAnimationTest, CompletedAndEventHandlersHearTheTrack) {
    RVSkeletonAnimation* hero = makeHero();
    SkeletonRecorder heard;
    hero->setOnSkeletonCompleted(&heard, skeletoncompleted_selector(SkeletonRecorder::completed));
    hero->setOnSkeletonEventsTrigger(&heard, skeletonevent_selector(SkeletonRecorder::event));
    scene->addChild(hero);
    hero->playAnimation("walk", true, 2);
    stepFrames(61);  // one loop and a frame
    // The event line reads name, float, int, string, track. The event falls inside the loop, so it
    // is heard before the completion, and both carry track 2.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"step 0.5 2 left 2", "complete 2"}));
}

TEST_F(RVSkeletonAnimationTest, GeometryAddsTheNodeTheRootAndTheBone) {
    RVSkeletonAnimation* hero = makeHero();
    hero->setPosition(Point(100, 200));
    // The head bone lies 30 above the node's origin and the body bone 10 above it. An unknown bone
    // gives the node's own position.
    EXPECT_THAT(hero->getBoneWorldPosition("head"), PointNear(Point(100, 230), 1e-4));
    EXPECT_THAT(hero->getSlotWorldPosition("body"), PointNear(Point(100, 210), 1e-4));
    EXPECT_THAT(hero->getBoneWorldPosition("nobody"), PointNear(Point(100, 200), 1e-4));

    // The head picture sits at (2, 4) of its bone: the bone is at (-2, -4) of it, so
    // at (-2 / 10 + 0.5, -4 / 10 + 0.5) of its 10 x 10 frame.
    EXPECT_THAT(hero->getSlotAnchorPoint("head"), PointNear(Point(0.3f, 0.1f), 1e-5));
    Point anchor, position;
    Size size;
    float rotation = 0;
    hero->getSlotInfo("head", anchor, position, size, rotation);
    EXPECT_EQ(size, Size(10, 10));
    EXPECT_FLOAT_EQ(rotation, 30);
    // The position is the bone's, not the picture's centre; it belongs with the anchor (0.3, 0.1),
    // which marks where the bone lies within the picture.
    EXPECT_THAT(position, PointNear(Point(100, 230), 1e-4));

    // Bounds: the body picture spans x -10..10, y 10..40 in skeleton space.
    const Rect box = hero->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 90, 1e-3);
    EXPECT_NEAR(box.getMinY(), 210, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 110, 1e-3);
    // Unturned, the head picture would end at 230 + 4 + 5 = 239, below the body's top at 240, so
    // this bound holds only if the rotation is counted.
    EXPECT_GT(box.getMaxY(), 240);  // the turned head reaches higher
    EXPECT_EQ(hero->getContentScaleSize(), box.size);

    hero->setAnchorPoint(Point(0.5f, 0));
    hero->setTouchAbleSize(Size(40, 60));
    // The rectangle is shifted by the anchor: x starts at -0.5 * 40 = -20 and y at 0.
    EXPECT_EQ(hero->getCustomizeTouchRect(), Rect(-20, 0, 40, 60));
}

TEST_F(RVSkeletonAnimationTest, RegistersForTouchesOnlyWhenClickableOrMoveable) {
    RVSkeletonAnimation* still = makeHero();
    still->setPosition(Point(100, 100));
    scene->addChild(still);
    EXPECT_FALSE(still->isTouchRegistered());
    EXPECT_FALSE(touches()->hasDelegate(still));
    tap(1, Point(100, 125));

    RVSkeletonAnimation* hero = makeHero();
    hero->setPosition(Point(300, 100));
    // The handler is set before the node enters the scene, because that is when touch registration
    // is decided.
    hero->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
    scene->addChild(hero);
    EXPECT_TRUE(touches()->hasDelegate(hero));
    // The body spans x 290 to 310, so x 350 misses it, while the next tap at x 300 lands on it.
    tap(2, Point(350, 125));  // outside the skeleton's bounds
    EXPECT_EQ(recorder.count("click"), 0);
    tap(3, Point(300, 125));
    EXPECT_EQ(recorder.count("click"), 1);
    hero->removeFromParent();
    EXPECT_FALSE(touches()->hasDelegate(hero));
}

TEST_F(RVSkeletonAnimationTest, ClonesShareTheDataAndCopyTheLook) {
    RVSkeletonData* data =
        RVSkeletonDataCache::getInstance()->addSkeletonData("skel/hero.json", "skel/hero.atlas");
    ASSERT_TRUE(data);
    RVSkeletonAnimation* shared = RVSkeletonAnimation::createWithData(data);
    EXPECT_FALSE(shared->isOwnsSkeletonData());
    shared->setPosition(Point(5, 6));
    shared->setColor2(stage::Color3B(10, 20, 30));
    shared->setOpacity(100);
    auto* copy = dynamic_cast<RVSkeletonAnimation*>(shared->clone(true, false));
    ASSERT_TRUE(copy);
    // The same data object, not an equal one: cloning does not load the files again.
    EXPECT_EQ(copy->getSharedData(), data);
    EXPECT_EQ(copy->getPosition(), Point(5, 6));
    EXPECT_EQ(copy->getColor2(), stage::Color3B(10, 20, 30));
    EXPECT_EQ(copy->getOpacity(), 100);

    // A copy on the data of a node that owns it keeps that node alive.
    stage::RefPtr<RVSkeletonAnimation> owner(makeHero());
    stage::RefPtr<RVSkeletonAnimation> borrowed(owner->cloneWithSkeletonData(false, false));
    EXPECT_EQ(borrowed->getSkeletonData(), owner->getSkeletonData());
    EXPECT_FALSE(borrowed->isOwnsSkeletonData());
    EXPECT_EQ(borrowed->getSkeletonDataFile(), "skel/hero.json");
    // The plain pointer adds no reference, so the count below is not disturbed. It may be read
    // only while `borrowed` lives.
    RVSkeletonAnimation* raw = owner.get();
    owner.reset();
    stage::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(raw->getReferenceCount(), 1u);  // held by its copy alone
    borrowed.reset();
    // Draining releases the nodes made above, so that the cache can then drop data nobody uses.
    stage::AutoreleasePool::getInstance()->drain();
    RVSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
}

TEST_F(RVSkeletonAnimationTest, FadesWaitTheirDelayAndShowOrHideAroundTheFade) {
    RVSkeletonAnimation* hero = makeHero();
    scene->addChild(hero);
    hero->runActionFadeOut(0.5f, 0.25f, true);
    // 12 frames are 0.2 s, short of the 0.25 s delay. The 40 that follow bring it to about 0.87 s,
    // past the end of the fade at 0.75 s.
    stepFrames(12);  // within the delay
    EXPECT_EQ(hero->getOpacity(), 255);
    stepFrames(40);
    EXPECT_EQ(hero->getOpacity(), 0);
    EXPECT_FALSE(hero->isVisible());

    hero->runActionFadeIn(0.5f, 0, true);
    stepFrames(2);
    EXPECT_TRUE(hero->isVisible());
    stepFrames(40);
    EXPECT_EQ(hero->getOpacity(), 255);

    hero->playAnimation("walk", true, 0);
    hero->runActionFadeTo(0.2f, 100, 0.1f);
    // Left running, the first fade would end later, at 0.1 + 0.2 = 0.3 s, and leave the opacity at
    // 100, so 50 after half a second proves it was stopped.
    hero->runActionFadeTo(0.2f, 50, 0, true);  // stops the first before it starts
    stepFrames(30);
    EXPECT_EQ(hero->getOpacity(), 50);
    EXPECT_GT(hero->getState()->getCurrent(0)->time, 0.4f);  // the skeleton went on playing
}

TEST_F(RVSkeletonAnimationTest, AWholeSkeletonOfOnePageIsOneDraw) {
    RVSkeletonAnimation* hero = makeHero();
    hero->setPosition(Point(100, 100));
    hero->setOpacity(128);
    scene->addChild(hero);
    stage::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    stepFrames(1);
    // Detached right after the one frame and before any ASSERT, so a failed check cannot return
    // with the director still holding this local renderer.
    director()->setRenderer(nullptr);
    auto draws = renderer.commandsOfKind(stage::RecordingRenderer::Kind::kDraw);
    ASSERT_EQ(draws.size(), 1u);
    // One quad for each slot, the body's first and the head's second.
    ASSERT_EQ(draws[0]->quads.size(), 2u);
    EXPECT_EQ(draws[0]->texture, stage::TextureCache::getInstance()->textureForKey("skel/hero.png"));
    const auto& body = draws[0]->quads[0];
    // The vertices already include the node's position: 100 - 10 = 90 across, and 100 + 10 = 110
    // up to 100 + 40 = 140.
    EXPECT_FLOAT_EQ(body.bl.vertices.x, 90);
    EXPECT_FLOAT_EQ(body.bl.vertices.y, 110);
    EXPECT_FLOAT_EQ(body.tr.vertices.y, 140);
    EXPECT_EQ(body.bl.colors.a, 128);
    EXPECT_EQ(body.bl.colors.r, 128);  // premultiplied white
    EXPECT_FLOAT_EQ(body.tl.texCoords.v, 0);
    // The body's region is 20 wide on a page 32 wide and starts at the page's left edge, so its
    // right edge lies at 20 / 32 = 0.625.
    EXPECT_FLOAT_EQ(body.br.texCoords.u, 20.0f / 32);
}

}  // namespace
