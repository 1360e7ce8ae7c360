// The wheel selector through the real dispatcher on the manual clock: the
// spokes' layout and rest range, a flick, the spring back past the first
// spoke (a drag that crosses the 0/360 line), selecting an item by a tap, and
// which of twenty spokes are shown as the wheel turns.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/utils/RVUtils.h"
#include "src/framework/nodes/RVNodeFixture.h"
#include "support/Matchers.h"
#include "widgets/RVWheelLayer.h"

using stage::Point;
using stage::test::PointNear;

namespace {

constexpr float kRadius = 200;
const Point kCentre(384, 512);

class RVWheelLayerTest : public rvtest::RVNodeFixture {
protected:
    /// A wheel of `count` spokes `step` degrees apart at the window's centre;
    /// each content is a sprite of "a.png" kRadius along its spoke.
    RVWheelLayer* addWheel(int count, float step) {
        wheel = RVWheelLayer::create();
        stage::Vector<RVWheelItem*> items;
        for (int i = 0; i < count; ++i) {
            RVLayer* spoke = RVLayer::create();
            RVSprite* content = RVSprite::create("a.png");
            content->setPosition(kCentre + Point(kRadius, 0));
            spoke->addChild(content);
            items.pushBack(RVWheelItem::create(spoke, content));
        }
        wheel->initWithItems(items, step, 150, stage::Color3B(100, 100, 100), 50);
        wheel->setPosition(kCentre);
        wheel->setCustomizeTouchRect(stage::Rect(0, 0, 768, 1024), false);
        wheel->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
        scene->addChild(wheel);
        stepFrames(1);
        return wheel;
    }

    /// The finger down at `from` and moved to `to` in `frames` equal steps, one frame each.
    void press(const Point& from, const Point& to, int frames) {
        begin(1, from);
        for (int i = 1; i <= frames; ++i) {
            stepFrames(1);
            move(1, from + (to - from) * (static_cast<float>(i) / frames));
        }
    }
    void drag(const Point& from, const Point& to, int frames) {
        press(from, to, frames);
        end(1, to);
    }
    /// The point `degrees` clockwise from the right-hand side of the centre.
    static Point around(float degrees, float radius = 150) {
        float r = RVUtils::degreeToRadian(degrees);
        return kCentre + Point(radius * std::cos(r), -radius * std::sin(r));
    }
    void stepSeconds(double seconds) { stepFrames(static_cast<int>(seconds * 1e6 / kFrameMicros + 0.999)); }

    RVWheelLayer* wheel = nullptr;
};

TEST_F(RVWheelLayerTest, SpokesStartAtTheTopAndTheWheelRestsWithinItsRange) {
    addWheel(5, 30);
    EXPECT_FLOAT_EQ(wheel->getTotalAngle(), 120);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        RVWheelItem* item = wheel->getItem(i);
        EXPECT_FLOAT_EQ(item->getLayer()->getRotation(), -90.0f + 30.0f * i);
        EXPECT_EQ(item->getContent()->nodeInstance()->getTag(), i);
    }
    // Spoke 0 points up: its content is straight above the centre.
    stage::Node* first = wheel->getItem(0)->getContent()->nodeInstance();
    EXPECT_THAT(first->getParent()->convertToWorldSpace(first->getPosition()),
                PointNear(kCentre + Point(0, kRadius), 1e-3));
    EXPECT_EQ(wheel->getItem(5), nullptr);

    // Turned far either way by slow drags, it settles at an end of [-120, 0].
    wheel->rotateTo(-100, false, 0);
    drag(around(0), around(-60), 30);  // 60 degrees anticlockwise, slowly
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(wheel->getCurrentRotate(), -120);
    EXPECT_FLOAT_EQ(wheel->getRotation(), -120);
}

TEST_F(RVWheelLayerTest, AFlickCarriesTheWheelOn) {
    addWheel(5, 30);
    wheel->rotateTo(-50, false, 0);
    // 60 points outwards along the centre's horizontal in 100 ms: the angle
    // around the centre stays, so only the flick turns the wheel.
    drag(kCentre + Point(100, 0), kCentre + Point(160, 0), 6);
    stepSeconds(0.15);
    EXPECT_GT(wheel->getRotation(), -50);
    EXPECT_LT(wheel->getRotation(), -38);
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(wheel->getCurrentRotate(), -38);  // -50 + 60 / 100 * 20
    EXPECT_FLOAT_EQ(wheel->getRotation(), -38);
}

TEST_F(RVWheelLayerTest, DraggedPastTheFirstSpokeItSpringsBack) {
    addWheel(5, 30);
    // From the right-hand side 15 degrees clockwise, across the 0/360 line of
    // the finger's angle, slower than a flick.
    press(around(0), around(15), 24);
    EXPECT_NEAR(wheel->getCurrentRotate(), 15, 0.01) << "the finger's turn, not a full circle";
    EXPECT_NEAR(wheel->getRotation(), 15, 0.01);
    end(1, around(15));
    stepSeconds(0.1);
    EXPECT_GT(wheel->getRotation(), 0);
    EXPECT_LT(wheel->getRotation(), 15);
    stepSeconds(0.1);
    EXPECT_FLOAT_EQ(wheel->getRotation(), 0);
    EXPECT_FLOAT_EQ(wheel->getCurrentRotate(), 0);
}

TEST_F(RVWheelLayerTest, TappingAnItemSlidesItOutAndTurnsItsSpokeUp) {
    addWheel(5, 30);
    stage::Node* third = wheel->getItem(3)->getContent()->nodeInstance();  // spoke rotation 0: to the right
    tap(1, kCentre + Point(kRadius, 0));
    EXPECT_EQ(wheel->getSelectedItem(), 3);
    EXPECT_EQ(recorder.count("click"), 1);
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(wheel->getCurrentRotate(), -90);
    EXPECT_FLOAT_EQ(wheel->getRotation(), -90);
    EXPECT_THAT(third->getPosition(), PointNear(kCentre + Point(kRadius + 50, 0), 1e-3));
    EXPECT_THAT(third->getParent()->convertToWorldSpace(third->getPosition()),
                PointNear(kCentre + Point(0, kRadius + 50), 1e-2))
        << "straight above the centre";

    // Another selection slides the previous one back in 0.2 s.
    wheel->setSelectedItem(1);
    EXPECT_EQ(wheel->getPrevSelectedItem(), 3);
    stepSeconds(0.3);
    EXPECT_THAT(third->getPosition(), PointNear(kCentre + Point(kRadius, 0), 1e-3));
    EXPECT_FLOAT_EQ(wheel->getCurrentRotate(), -30);

    // An index outside the list only deselects.
    stage::Node* first = wheel->getItem(1)->getContent()->nodeInstance();
    wheel->setSelectedItem(9);
    stepSeconds(0.3);
    EXPECT_THAT(first->getPosition(), PointNear(kCentre + Point(kRadius, 0), 1e-3));
    EXPECT_FLOAT_EQ(wheel->getCurrentRotate(), -30);
}

TEST_F(RVWheelLayerTest, OfTwentySpokesOnlyThoseWithinATurnOfTheTopShow) {
    addWheel(20, 30);
    struct Case {
        float rotate;
        int firstShown;
        int lastShown;
    };
    const Case cases[] = {{0, 0, 6}, {-300, 4, 16}, {-570, 13, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        wheel->rotateTo(c.rotate, false, 0);
        EXPECT_FLOAT_EQ(wheel->getRotation(), RVWheelLayer::normalRotate(c.rotate));
        for (int i = 0; i < 20; ++i) {
            RVWheelItem* item = wheel->getItem(i);
            const bool expected = i >= c.firstShown && i <= c.lastShown;
            EXPECT_EQ(item->getLayer()->isVisible(), expected) << "spoke " << i;
            EXPECT_EQ(item->getContent()->nodeInstance()->isVisible(), expected) << "content " << i;
        }
    }
}

}  // namespace
