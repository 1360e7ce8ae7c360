// The flip-book sprite on the manual clock: frame names from the numbered
// file list, forward, reversed and endless runs, the restore-at-end flag,
// stopping with and without the still picture, and frames that do not load.
// The frames are pictures of distinct sizes, so the content size tells which
// one shows.
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "framework/nodes/RVSpriteAni.h"
#include "stage/actions/Animation.h"
#include "stage/actions/DelayTime.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

using stage::Point;
using stage::Size;
using stage::test::SizeNear;

namespace {

class RVSpriteAniTest : public rvtest::RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        addPictureFolder(
            "spriteani",
            {{"bird/f01.png", frameSize(1)}, {"bird/f02.png", frameSize(2)}, {"bird/f03.png", frameSize(3)}});
        bird = RVSpriteAni::create("a.png");  // the still: 40 x 20
        ASSERT_NE(bird, nullptr);
        bird->setPosition(200, 300);
        scene->addChild(bird);
    }

    /// Frame i (from 1) is 10 + 2i points square.
    static Size frameSize(int i) { return Size(10.f + 2 * i, 10.f + 2 * i); }
    /// Which frame shows (1..3), 0 for the still, -1 for anything else.
    int shownFrame() const {
        const Size s = bird->getContentSize();
        if (s == rvtest::kASize) return 0;
        for (int i = 1; i <= 3; ++i) {
            if (s == frameSize(i)) return i;
        }
        return -1;
    }
    bool isPlaying() const { return bird->getActionByTag(RVSpriteAni::kAnimationActionTag) != nullptr; }

    RVSpriteAni* bird = nullptr;
};

TEST_F(RVSpriteAniTest, FramesComeFromTheNumberedFileList) {
    ASSERT_TRUE(bird->initAni("bird/f", 3, 0.1f, 2, true, 1, 2));
    stage::Animation* animation = bird->getAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animation->getLoops(), 2u);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());
    EXPECT_EQ(shownFrame(), 0) << "building does not change the picture";
}

TEST_F(RVSpriteAniTest, PlaysForwardReversedOrForEverUnderOneTag) {
    struct Case {
        const char* name;
        bool forever;
        bool reverse;
        std::vector<int> frames;  // the frame shown after each 0.1 s step, from the start
    };
    const Case cases[] = {
        {"forward once, then the still again", false, false, {1, 2, 3, 0, 0}},
        {"reversed", false, true, {3, 2, 1, 0, 0}},
        {"for ever", true, false, {1, 2, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bird->initAni("bird/f", 3, 0.1f, 1, true, 1, 2));
        bird->playAni(c.forever, true, c.reverse);
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            stepFrames(i == 0 ? 1 : 6);
            seen.push_back(shownFrame());
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(isPlaying(), c.forever);
    }
}

TEST_F(RVSpriteAniTest, StopShowsTheStillOnlyWhenAsked) {
    bird->setAnchorPoint(Point(0, 1));
    ASSERT_TRUE(bird->initAni("bird/f", 3, 0.1f, 1, false, 1, 2));
    bird->playAni(true, false, false);
    stepFrames(8);
    ASSERT_EQ(shownFrame(), 2);

    bird->stopAni(false);
    EXPECT_FALSE(isPlaying());
    stepFrames(12);
    EXPECT_EQ(shownFrame(), 2) << "stopped where it was";

    bird->playAni(true, false, false);
    stepFrames(8);
    bird->stopAni(true);
    EXPECT_FALSE(isPlaying());
    EXPECT_EQ(shownFrame(), 0) << "the still picture";
    EXPECT_EQ(bird->getSpriteFileName(), "a.png");
    EXPECT_THAT(bird->getAnchorPoint(), stage::test::PointNear(Point(0, 1), 1e-6))
        << "the still must not jump";
    EXPECT_THAT(bird->getPosition(), stage::test::PointNear(Point(200, 300), 1e-6));
}

TEST_F(RVSpriteAniTest, AGivenActionReplacesTheRunningAnimation) {
    ASSERT_TRUE(bird->initAni("bird/f", 3, 0.1f, 1, false, 1, 2));
    bird->playAni(true, false, false);
    stepFrames(8);
    stage::Action* wait = stage::DelayTime::create(5);
    bird->playAni(wait, true);
    EXPECT_EQ(bird->getActionByTag(RVSpriteAni::kAnimationActionTag), wait);
    EXPECT_EQ(shownFrame(), 0);
    stepFrames(30);
    EXPECT_EQ(shownFrame(), 0) << "the endless animation is gone";
}

TEST_F(RVSpriteAniTest, MissingFramesAreLeftOutAndNoFrameAtAllIsNoAnimation) {
    stage::test::LogCapture log;
    ASSERT_TRUE(bird->initAni("bird/f", 4, 0.1f, 1, false, 1, 2));  // f04 does not exist
    EXPECT_EQ(bird->getAnimation()->getFrames().size(), 3u);
    EXPECT_TRUE(log.contains("bird/f04.png"));

    EXPECT_FALSE(bird->initAni("nothing/x", 3, 0.1f, 1, false, 1, 2));
    EXPECT_EQ(bird->getAnimation(), nullptr);
    bird->playAni(true, false, false);  // nothing to play: nothing runs
    EXPECT_FALSE(isPlaying());
    EXPECT_EQ(shownFrame(), 0);
}

}  // namespace
