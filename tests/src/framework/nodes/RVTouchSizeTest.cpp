// Touch areas for small hands: a small control takes taps from a centred
// area of the minimum size in its parent's units, its picture unchanged;
// a big one is left alone, and a spacing narrower than the minimum caps the
// area so neighbours never share a tap.
#include <gtest/gtest.h>

#include <algorithm>

#include "RVNodeFixture.h"
#include "framework/nodes/RVTouchSize.h"

namespace {

using stage::Point;
using stage::Size;

const Point kCentre(384, 512);

class RVTouchSizeTest : public rvtest::RVNodeFixture {
protected:
    /// Whether a tap at `offset` from the centre clicks a fresh sprite made by `setUp`.
    template <typename SetUp>
    bool clicks(Point offset, SetUp setUp) {
        rvtest::Recorder rec;
        RVSprite* sprite = addClickSprite(kCentre, rec);
        setUp(sprite);
        tap(++id_, kCentre + offset);
        sprite->removeFromParent();
        clock_.advanceMillis(1000);
        return rec.count("click") == 1;
    }
    int id_ = 0;
};

TEST_F(RVTouchSizeTest, ASmallControlTakesTapsFromTheMinimumAreaAroundIt) {
    // The fixture's sprites are smaller than a fingertip.
    const float half = RVTouchSize::kMinimum / 2;
    EXPECT_FALSE(clicks(Point(half - 2, 0), [](RVSprite*) {}));
    EXPECT_TRUE(clicks(Point(half - 2, 0), [](RVSprite* s) { RVTouchSize::ensureMinimum(s); }));
    EXPECT_TRUE(clicks(Point(0, -(half - 2)), [](RVSprite* s) { RVTouchSize::ensureMinimum(s); }));
    EXPECT_FALSE(clicks(Point(half + 2, 0), [](RVSprite* s) { RVTouchSize::ensureMinimum(s); }));
    // A scaled-down control still gets the minimum in its parent's units.
    EXPECT_TRUE(clicks(Point(half - 2, 0), [](RVSprite* s) {
        s->setScale(0.5f);
        RVTouchSize::ensureMinimum(s);
    }));
    // A spacing caps the area across; the picture is unchanged.
    EXPECT_FALSE(clicks(Point(34, 0), [](RVSprite* s) { RVTouchSize::ensureMinimum(s, Size(64, 88)); }));
    EXPECT_TRUE(clicks(Point(0, 40), [](RVSprite* s) { RVTouchSize::ensureMinimum(s, Size(64, 88)); }));
}

TEST_F(RVTouchSizeTest, ReportsTheTouchAreaAndLeavesBigControlsAlone) {
    rvtest::Recorder rec;
    RVSprite* sprite = addClickSprite(kCentre, rec);
    const Size picture = sprite->getContentSize();
    ASSERT_LT(picture.width, RVTouchSize::kMinimum);
    const Size area = RVTouchSize::ensureMinimum(sprite);
    EXPECT_FLOAT_EQ(area.width, RVTouchSize::kMinimum);
    EXPECT_FLOAT_EQ(area.height, RVTouchSize::kMinimum);
    EXPECT_EQ(sprite->getContentSize().width, picture.width);
    EXPECT_TRUE(sprite->isCustomTouchRectEnabled());

    RVSprite* big = addClickSprite(kCentre, rec);
    big->setScale(RVTouchSize::kMinimum / std::min(picture.width, picture.height) + 1);
    const Size bigArea = RVTouchSize::ensureMinimum(big);
    EXPECT_FLOAT_EQ(bigArea.width, picture.width * big->getScaleX());
    EXPECT_FALSE(big->isCustomTouchRectEnabled());
    EXPECT_EQ(RVTouchSize::ensureMinimum(nullptr).width, 0);
}

}  // namespace
