// RVTrackBar: dot layout stepped by the mark's width, the selection mark
// hiding its dot, count changes, missing pictures and cloning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/nodes/RVSprite.h"
#include "src/framework/nodes/RVNodeFixture.h"
#include "support/Matchers.h"
#include "widgets/RVTrackBar.h"

namespace {

using stage::Point;
using stage::test::PointNear;

class RVTrackBarTest : public rvtest::RVNodeFixture {
protected:
    /// Dots of "a.png" (40 x 20) and the mark "b.png" (50 x 30), both at scale 0.4:
    /// dots 16 x 8, mark 20 x 12.
    RVTrackBar* addBar(int count, float spacing = 10) {
        // Pictures go in before the count, because a count set without a dot picture builds
        // nothing, as WithoutADotPictureNothingIsBuilt shows.
        RVTrackBar* bar = RVTrackBar::create();
        scene->addChild(bar);
        bar->setSpriteFile("a.png", "b.png", 0.4f, spacing);
        bar->setCount(count);
        return bar;
    }
    // Each dot carries its index as its tag, while the mark is reached through getSelectedSprite()
    // and has a tag of its own, kSelectedTag.
    static stage::Node* dot(RVTrackBar* bar, int i) { return bar->getChildByTag(i); }
};

TEST_F(RVTrackBarTest, DotsStepByTheMarkWidthPlusSpacing) {
    RVTrackBar* bar = addBar(3);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 80);  // 3 x 20 + 2 x 10
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 12);
    // The step is the mark's scaled width plus the spacing, 20 + 10 = 30, although a dot itself is
    // only 16 wide.
    const float xs[] = {0, 30, 60};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(dot(bar, i), nullptr);
        EXPECT_THAT(dot(bar, i)->getPosition(), PointNear(Point(xs[i], 0), 1e-4));
        EXPECT_FLOAT_EQ(dot(bar, i)->getScale(), 0.4f);
        EXPECT_EQ(dot(bar, i)->getLocalZOrder(), 0);
    }
    ASSERT_NE(bar->getSelectedSprite(), nullptr);
    EXPECT_EQ(bar->getSelectedSprite()->getTag(), RVTrackBar::kSelectedTag);
    EXPECT_EQ(bar->getSelectedSprite()->getLocalZOrder(), 1);
    EXPECT_EQ(bar->getChildrenCount(), 4u);
}

TEST_F(RVTrackBarTest, CountSelectsTheSecondDotAndASingleDotShowsNoSelection) {
    RVTrackBar* bar = addBar(5);
    EXPECT_EQ(bar->getSelectedIndex(), 1);
    EXPECT_FALSE(dot(bar, 1)->isVisible());
    EXPECT_TRUE(bar->getSelectedSprite()->isVisible());
    EXPECT_THAT(bar->getSelectedSprite()->getPosition(), PointNear(dot(bar, 1)->getPosition(), 1e-4));

    // There is no second dot to select, so the index is -1, the dot stays visible and the mark is
    // hidden.
    RVTrackBar* single = addBar(1);
    EXPECT_EQ(single->getSelectedIndex(), -1);
    EXPECT_TRUE(dot(single, 0)->isVisible());
    EXPECT_FALSE(single->getSelectedSprite()->isVisible());

    single->setCount(0);  // ignored
    EXPECT_EQ(single->getCount(), 1);
}

TEST_F(RVTrackBarTest, SelectingMovesTheMarkAndShowsThePreviousDotAgain) {
    RVTrackBar* bar = addBar(3);
    // setCount() already selected dot 1, so going to 0 and then 2 leaves two dots that were hidden
    // once; both must be visible again.
    bar->setSelectIndex(0);
    bar->setSelectIndex(2);
    EXPECT_EQ(bar->getSelectedIndex(), 2);
    EXPECT_TRUE(dot(bar, 0)->isVisible());
    EXPECT_TRUE(dot(bar, 1)->isVisible());
    EXPECT_FALSE(dot(bar, 2)->isVisible());
    EXPECT_THAT(bar->getSelectedSprite()->getPosition(), PointNear(Point(60, 0), 1e-4));

    // The indexes just outside the valid range 0 to 2 are ignored: the old selection and its
    // hidden dot stay.
    for (int bad : {-1, 3}) {
        bar->setSelectIndex(bad);
        EXPECT_EQ(bar->getSelectedIndex(), 2);
        EXPECT_FALSE(dot(bar, 2)->isVisible());
    }
}

TEST_F(RVTrackBarTest, RebuildKeepsTheIndexButShowsNoMarkUntilTheNextSelection) {
    RVTrackBar* bar = addBar(4);
    bar->setSelectIndex(3);
    bar->setSpriteFile("a.png", "b.png", 1.0f, 0);  // rebuild: dots 40 wide under a 50-wide mark
    EXPECT_EQ(bar->getSelectedIndex(), 3);
    EXPECT_FALSE(bar->getSelectedSprite()->isVisible());
    EXPECT_TRUE(dot(bar, 3)->isVisible());
    // With scale 1 and no spacing the step is the mark's full 50, so dot 3 lands at 3 x 50 = 150
    // and the bar is 4 x 50 = 200 wide.
    EXPECT_THAT(dot(bar, 3)->getPosition(), PointNear(Point(150, 0), 1e-4));
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 200);
}

TEST_F(RVTrackBarTest, WithoutADotPictureNothingIsBuilt) {
    RVTrackBar* bar = RVTrackBar::create();
    scene->addChild(bar);
    bar->setCount(3);
    EXPECT_EQ(bar->getChildrenCount(), 0u);
    bar->setSpriteFile(nullptr, "b.png", 1, 0);
    EXPECT_EQ(bar->getChildrenCount(), 0u);
    // The mark's picture is the same in both calls, so the dot picture alone decides; a name that
    // cannot be loaded acts like null.
    bar->setSpriteFile("missing.png", "b.png", 1, 0);
    EXPECT_EQ(bar->getChildrenCount(), 0u);
    EXPECT_EQ(bar->getSelectedSprite(), nullptr);
}

TEST_F(RVTrackBarTest, PictureNamesAreCopiedAndCloneKeepsTheSelection) {
    std::string dotName = "a.png";
    std::string markName = "b.png";
    RVTrackBar* bar = RVTrackBar::create();
    scene->addChild(bar);
    bar->setSpriteFile(dotName.c_str(), markName.c_str(), 0.4f, 10);
    // The names change before setCount() builds the dots, so a bar that kept only the caller's
    // pointers would have no valid name to load at that point.
    dotName = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";  // the caller's text goes away
    markName.clear();
    bar->setCount(3);
    bar->setSelectIndex(2);
    ASSERT_EQ(bar->getChildrenCount(), 4u);

    auto* copy = dynamic_cast<RVTrackBar*>(bar->clone(false, false)->nodeInstance());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCount(), 3);
    EXPECT_EQ(copy->getSelectedIndex(), 2);
    EXPECT_FALSE(copy->getChildByTag(2)->isVisible());
    // The same width as the original, 3 x 20 + 2 x 10 = 80, needs the scale, spacing and count to
    // be carried over.
    EXPECT_FLOAT_EQ(copy->getContentSize().width, 80);
    EXPECT_FLOAT_EQ(copy->getAnchorPoint().x, 0.5f);
    EXPECT_FALSE(copy->isIgnoreAnchorPointForPosition());
}

}  // namespace
