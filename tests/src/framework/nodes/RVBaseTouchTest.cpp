// Touch behaviour of RVBase, driven through the real touch dispatcher on the
// manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace {

using stage::Point;
using stage::Rect;
using stage::test::PointNear;
using ::testing::ElementsAre;

// The tests add their finger offsets to this point. A 40 x 20 picture centred here covers (364,
// 502) to (404, 522), and x is half the window width.
const Point kTouchCentre(384, 512);

class RVBaseTouch : public rvtest::RVNodeFixture {};

// The offset at release decides, with each axis taken alone and the limit itself excluded. (15, 0)
// is no click, while (14, 14) is one although its distance is about 19.8. How far the finger
// strayed in between does not count: a path over (30, 5) that ends at (5, 14) still clicks.
TEST_F(RVBaseTouch, ClickNeedsTheFingerWithin15PointsPerAxisAtRelease) {
    struct Case {
        const char* name;
        std::vector<Point> moves;  // offsets from the start
        bool click;
    };
    const Case cases[] = {
        {"plain tap", {}, true},
        {"small wobble", {{14, -14}}, true},
        {"exactly 15 on x", {{15, 0}}, false},
        {"strayed 20 away", {{20, 0}}, false},
        {"strayed and came back", {{20, 0}, {30, 5}, {5, 14}}, true},
        {"diagonal within 15 per axis (distance over 15)", {{14, 14}}, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case keeps the count at 0 or 1, whatever the cases before it did.
        rvtest::Recorder rec;
        RVSprite* sprite = addClickSprite(kTouchCentre, rec);
        begin(id, kTouchCentre);
        for (const Point& m : c.moves) move(id, kTouchCentre + m);
        // The finger is lifted where its last move left it, so the last entry of moves is the
        // offset being judged; with no moves it is lifted at the start.
        Point last = c.moves.empty() ? kTouchCentre : kTouchCentre + c.moves.back();
        end(id, last);
        EXPECT_EQ(rec.count("click"), c.click ? 1 : 0);
        sprite->removeFromParent();
        clock_.advanceMillis(1000);
        ++id;
    }
}

// The pressed look is opacity 200 and a grey tint, set as soon as the touch begins. A move of 20
// on x is over the 15-point limit, so the look is undone during that move and not just at release.
TEST_F(RVBaseTouch, StrayWithdrawsThePressedLookOfAClickOnlyNode) {
    RVSprite* sprite = addClickSprite(kTouchCentre, recorder);
    begin(1, kTouchCentre);
    EXPECT_EQ(sprite->getOpacity(), 200);
    EXPECT_EQ(sprite->getColor(), stage::Color3B(166, 166, 166));
    move(1, kTouchCentre + Point(20, 0));
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor(), stage::Color3B::WHITE);
    end(1, kTouchCentre + Point(20, 0));
    EXPECT_EQ(recorder.count("click"), 0);
    EXPECT_EQ(recorder.count("touchEnded"), 0);  // no handler set: nothing recorded
}

// The gap is counted from the tap just before, whether that one was reported as a click or as a
// double click, which is why three quick taps give two double clicks in a row. The first tap is
// reported as a click at once, without waiting for a second. With no double-click handler a quick
// second tap stays an ordinary click.
TEST_F(RVBaseTouch, DoubleClickWithin250MillisecondsInclusive) {
    struct Case {
        const char* name;
        bool dblHandler;
        std::vector<int> gaps;  // milliseconds before each tap after the first
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"250 ms apart", true, {250}, {"click", "dblClick"}},
        {"251 ms apart", true, {251}, {"click", "click"}},
        {"no double-click handler", false, {100}, {"click", "click"}},
        {"third tap within 250 ms of the second", true, {200, 250}, {"click", "dblClick", "dblClick"}},
        {"third tap after a slow second", true, {300, 100}, {"click", "click", "dblClick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rvtest::Recorder rec;
        RVSprite* sprite = makeSprite(kTouchCentre);
        sprite->setOnClick(&rec, rvtouch_selector(rvtest::Recorder::click));
        if (c.dblHandler) sprite->setOnDblClick(&rec, rvtouch_selector(rvtest::Recorder::dblClick));
        scene->addChild(sprite);
        tap(1, kTouchCentre);
        for (int gap : c.gaps) {
            // The clock moves before the tap, so gaps of 200 and 250 place the third tap 250 ms
            // after the second but at least 450 ms after the first. That case would fail if the
            // time were taken from the first tap.
            clock_.advanceMillis(gap);
            tap(1, kTouchCentre);
        }
        EXPECT_EQ(rec.events, c.events);
        sprite->removeFromParent();
        clock_.advanceMillis(1000);
    }
}

// While touch 1 is held its id stands in globalMovingTouchId, and a node that is exclusive, as
// these are unless told otherwise, turns down any other finger. The node set to non-exclusive
// accepts touch 3 all the same. Once touch 1 ends the id returns to -1 and the refused node can be
// touched again.
TEST_F(RVBaseTouch, ExclusiveNodesRefuseASecondFingerUntilTheFirstEnds) {
    addClickSprite(Point(100, 100), recorder);  // holds touch 1
    RVSprite* exclusive = addClickSprite(Point(300, 300), recorder);
    RVSprite* open = addClickSprite(Point(500, 500), recorder);
    open->setExclusiveTouch(false);

    begin(1, Point(100, 100));
    EXPECT_EQ(RVBase::globalMovingTouchId, 1);
    begin(2, Point(300, 300));
    EXPECT_FALSE(exclusive->isTouching());
    begin(3, Point(500, 500));
    EXPECT_TRUE(open->isTouching());
    // Touch 2 was refused at its begin, so its end must not produce a click; the total of 3 at the
    // bottom would be 4 if it did.
    end(2, Point(300, 300));
    end(3, Point(500, 500));
    end(1, Point(100, 100));
    EXPECT_EQ(RVBase::globalMovingTouchId, -1);

    begin(4, Point(300, 300));
    EXPECT_TRUE(exclusive->isTouching());
    end(4, Point(300, 300));
    EXPECT_EQ(recorder.count("click"), 3);  // holder, open, then exclusive
}

// Each row changes what matters before any position is compared: the finger lands on the middle of
// the sprite every time, so a refusal cannot come from a miss. In the rows with a hidden parent
// the sprite itself is still visible, which shows that the check looks further up than the node.
TEST_F(RVBaseTouch, RefusalsBeforeTheHitTest) {
    struct Case {
        const char* name;
        bool clickAble;
        bool enabled;
        bool parentVisible;
        bool invisibleTouchAble;
        bool claimed;
    };
    const Case cases[] = {
        {"neither clickable nor moveable", false, true, true, false, false},
        {"disabled", true, false, true, false, false},
        {"under an invisible parent", true, true, false, false, false},
        {"invisible parent but invisible-touch-able", true, true, false, true, true},
        {"ordinary", true, true, true, false, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVLayer* parent = RVLayer::create();
        scene->addChild(parent);
        parent->setVisible(c.parentVisible);
        RVSprite* sprite = RVSprite::create("a.png");
        sprite->setPosition(kTouchCentre);
        // The flag is set directly and no handler is given, since the test asks just whether the
        // touch is claimed.
        sprite->clickAble = c.clickAble;
        sprite->setInvisibleTouchAble(c.invisibleTouchAble);
        parent->addChild(sprite);
        sprite->setEnabled(c.enabled, false);
        begin(id, kTouchCentre);
        EXPECT_EQ(sprite->isTouching(), c.claimed);
        end(id, kTouchCentre);
        parent->removeFromParent();
        ++id;
    }
}

// A custom rectangle replaces the picture as the touch area and does not add to it: with the world
// rectangle a tap at (50, 50) counts, and one on the picture itself does not.
TEST_F(RVBaseTouch, HitTestUsesTheCustomRectangleInWorldOrNodeSpace) {
    RVSprite* sprite = addClickSprite(kTouchCentre, recorder);   // occupies (364, 502) to (404, 522)
    sprite->setCustomizeTouchRect(Rect(0, 0, 100, 100), false);  // world space
    tap(1, Point(50, 50));
    tap(2, kTouchCentre);
    EXPECT_EQ(recorder.count("click"), 1);
    clock_.advanceMillis(1000);
    // Taken from the picture's lower left corner (364, 502), this rectangle covers (344, 482) to
    // (354, 492) in the world, and the next tap at (349, 487) is its middle.
    sprite->setCustomizeTouchRect(Rect(-20, -20, 10, 10), true);  // node space: left of and below the picture
    tap(3, Point(364 - 15, 502 - 15));
    EXPECT_EQ(recorder.count("click"), 2);
    clock_.advanceMillis(1000);
    sprite->cancelCustomizeTouchRect();
    tap(4, kTouchCentre);
    EXPECT_EQ(recorder.count("click"), 3);
}

// The rectangle runs from x 100 to 300 and has no height, so it works as a horizontal rail at y
// 100. The handler is given the position after clamping, not the finger's.
TEST_F(RVBaseTouch, DragIsClampedIntoTheMovableRectangle) {
    RVSprite* sprite = makeSprite(Point(150, 100));
    sprite->setOnMoving(&recorder, rvtouch_selector(rvtest::Recorder::moving));
    sprite->setCustomizeMoveAbleRect(Rect(100, 100, 200, 0));
    scene->addChild(sprite);
    begin(1, Point(150, 100));
    struct Step {
        Point finger;
        Point position;
    };
    // The last step shows that the overshoot is not remembered: after the finger has been out at
    // 500, bringing it back to 250 puts the node at 250 at once.
    const Step steps[] = {
        {{200, 160}, {200, 100}},  // y is held at 100
        {{20, 100}, {100, 100}},   // clamped at the left end
        {{500, 40}, {300, 100}},   // and at the right end
        {{250, 100}, {250, 100}},
    };
    for (const Step& s : steps) {
        move(1, s.finger);
        EXPECT_THAT(sprite->getPosition(), PointNear(s.position, 1e-4));
        EXPECT_THAT(recorder.lastPosition, PointNear(s.position, 1e-4));
    }
    end(1, Point(250, 100));
}

// Each move adds the finger's step since the previous move to wherever the node is now. The second
// step is (10, 30): x goes from 500 to 510, where following the finger absolutely would give 120,
// and the locked y stays at 100.
TEST_F(RVBaseTouch, RelativeMoveFollowsIncrementsAndAxesCanBeLocked) {
    RVSprite* sprite = makeSprite(Point(100, 100));
    sprite->moveAble = true;
    sprite->setRelativeMove(true);
    sprite->setMoveAbleY(false);
    scene->addChild(sprite);
    begin(1, Point(100, 100));
    move(1, Point(110, 130));
    sprite->setPosition(500, 100);  // moved by someone else: increments continue from here
    move(1, Point(120, 160));
    EXPECT_THAT(sprite->getPosition(), PointNear(Point(510, 100), 1e-4));
    end(1, Point(120, 160));
}

// The question is asked again at every move, and a refusal drops that one move without a moving
// event. The touch goes on, so the next allowed move carries the node the whole 60 from the start,
// not just the 10 since the refused one.
TEST_F(RVBaseTouch, WillMoveToVetoKeepsTheNodeButTheTouchEndsWithMoveEnded) {
    RVSprite* sprite = makeSprite(kTouchCentre);
    sprite->setOnWillMoveTo(&recorder, rvquery_selector(rvtest::Recorder::willMoveTo));
    sprite->setOnMoving(&recorder, rvtouch_selector(rvtest::Recorder::moving));
    sprite->setOnMoveEnded(&recorder, rvtouch_selector(rvtest::Recorder::moveEnded));
    scene->addChild(sprite);
    recorder.allowWillMoveTo = false;
    begin(1, kTouchCentre);
    move(1, kTouchCentre + Point(50, 0));
    EXPECT_THAT(sprite->getPosition(), PointNear(kTouchCentre, 1e-4));
    recorder.allowWillMoveTo = true;
    move(1, kTouchCentre + Point(60, 0));
    EXPECT_THAT(sprite->getPosition(), PointNear(kTouchCentre + Point(60, 0), 1e-4));
    end(1, kTouchCentre + Point(60, 0));
    EXPECT_THAT(recorder.events, ElementsAre("willMoveTo", "willMoveTo", "moving", "moveEnded"));
    EXPECT_THAT(recorder.lastEvent.offsetFromBegin, PointNear(Point(60, 0), 1e-4));
    EXPECT_THAT(recorder.lastEvent.maxWorldOffset, PointNear(Point(60, 0), 1e-4));
}

// The finger visits +30, +60, +90, +60, +50 and is lifted at +40. From the begin that is 40, the
// furthest point is 90, from the turn at +90 it is 40 - 90 = -50, and from the last move 40 - 50 =
// -10. The release point therefore counts in the offsets. Five waits of 10 ms make the duration
// 50.
TEST_F(RVBaseTouch, MoveEndedReportsOffsetsFromBeginAndFromTheLastTurn) {
    RVSprite* sprite = makeSprite(kTouchCentre);
    sprite->setOnMoveEnded(&recorder, rvtouch_selector(rvtest::Recorder::moveEnded));
    scene->addChild(sprite);
    begin(1, kTouchCentre);
    for (float x : {30.f, 60.f, 90.f, 60.f, 50.f}) {  // right, then back left from +90
        clock_.advanceMillis(10);
        move(1, kTouchCentre + Point(x, 0));
    }
    end(1, kTouchCentre + Point(40, 0));
    EXPECT_THAT(recorder.lastEvent.offsetFromBegin, PointNear(Point(40, 0), 1e-4));
    EXPECT_THAT(recorder.lastEvent.maxWorldOffset, PointNear(Point(90, 0), 1e-4));
    EXPECT_THAT(recorder.lastEvent.worldOffsetFromTurn, PointNear(Point(-50, 0), 1e-4));
    EXPECT_THAT(recorder.lastEvent.worldOffsetFromLast, PointNear(Point(-10, 0), 1e-4));
    EXPECT_EQ(recorder.lastEvent.duration, 50);
}

// The two pictures together span (80, 90) to (320, 110). The gap between them counts as part of
// the layer, but the rest of the layer's own size does not.
TEST_F(RVBaseTouch, AClickableLayerIsHitInsideTheUnionOfItsChildren) {
    RVLayer* layer = RVLayer::create();
    layer->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
    addSprite(Point(100, 100), layer);  // (80, 90)-(120, 110)
    addSprite(Point(300, 100), layer);  // (280, 90)-(320, 110)
    scene->addChild(layer);
    tap(1, Point(200, 100));  // between the two pictures: inside the union
    clock_.advanceMillis(1000);
    tap(2, Point(200, 400));  // inside the layer's full-screen size, outside the union
    EXPECT_EQ(recorder.count("click"), 1);
}

// A refusal here stops the step before the node is placed, so neither the position changes nor the
// moving handler runs.
TEST_F(RVBaseTouch, BeforeMovingRefusalSkipsTheMoveStep) {
    RVSprite* sprite = makeSprite(kTouchCentre);
    sprite->setOnBeforeMoving(&recorder, rvquery_selector(rvtest::Recorder::beforeMoving));
    sprite->setOnMoving(&recorder, rvtouch_selector(rvtest::Recorder::moving));
    scene->addChild(sprite);
    recorder.allowBeforeMoving = false;
    begin(1, kTouchCentre);
    move(1, kTouchCentre + Point(50, 0));
    EXPECT_THAT(sprite->getPosition(), PointNear(kTouchCentre, 1e-4));
    EXPECT_EQ(recorder.count("moving"), 0);
    end(1, kTouchCentre + Point(50, 0));
}

// A touch that ends as a click does not also report moveEnded. A clickable node released 40 away
// has lost its click and reports moveEnded instead, while a node that is not clickable reports it
// even when the finger never moved.
TEST_F(RVBaseTouch, MoveEndedForATapOnlyWhenNotClickable) {
    struct Case {
        bool clickAble;
        Point releaseOffset;
        int moveEnded;
        int clicks;
    };
    const Case cases[] = {
        {true, {0, 0}, 0, 1},
        {false, {0, 0}, 1, 0},
        {true, {40, 0}, 1, 0},
        {false, {40, 0}, 1, 0},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clickAble " << c.clickAble << " offset " << c.releaseOffset.x);
        rvtest::Recorder rec;
        RVSprite* sprite = makeSprite(kTouchCentre);
        sprite->setOnMoveEnded(&rec, rvtouch_selector(rvtest::Recorder::moveEnded));
        // Giving the click handler is what makes the sprite clickable in these rows.
        if (c.clickAble) sprite->setOnClick(&rec, rvtouch_selector(rvtest::Recorder::click));
        scene->addChild(sprite);
        begin(id, kTouchCentre);
        if (c.releaseOffset.x != 0) move(id, kTouchCentre + c.releaseOffset);
        end(id, kTouchCentre + c.releaseOffset);
        EXPECT_EQ(rec.count("moveEnded"), c.moveEnded);
        EXPECT_EQ(rec.count("click"), c.clicks);
        sprite->removeFromParent();
        clock_.advanceMillis(1000);
        ++id;
    }
}

// A cancel runs its own handler first and then goes through the ordinary end. The finger is still
// at its start, within the click limit, so the click follows and touchEnded comes last. The global
// touch id must be given back here as well, or exclusive nodes would go on refusing fingers.
TEST_F(RVBaseTouch, CancelFiresCancelledThenClickAndEnded) {
    RVSprite* sprite = makeSprite(kTouchCentre);
    sprite->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
    sprite->setOnTouchEnded(&recorder, rvtouch_selector(rvtest::Recorder::touchEnded));
    sprite->setOnTouchCancelled(&recorder, rvtouch_selector(rvtest::Recorder::touchCancelled));
    scene->addChild(sprite);
    stage::test::LogCapture log;
    begin(1, kTouchCentre);
    cancel(1, kTouchCentre);
    EXPECT_THAT(recorder.events, ElementsAre("touchCancelled", "click", "touchEnded"));
    EXPECT_FALSE(sprite->isTouching());
    EXPECT_EQ(RVBase::globalMovingTouchId, -1);
    EXPECT_TRUE(log.contains("touchCancelled: touch cancelled"));
}

// The lower number is asked first: -10 puts one node in front, then -20 puts the other ahead of
// it. The node asked first swallows the touch, so the other one never gets it.
TEST_F(RVBaseTouch, TouchPriorityChangeReordersOverlappingNodes) {
    RVSprite* below = makeSprite(kTouchCentre);
    RVSprite* above = makeSprite(kTouchCentre);
    for (RVSprite* s : {below, above}) {
        s->setSwallowTouches(true);
        // With exclusive touch off, a node left untouched can be explained by swallowing alone and
        // not by the global touch id.
        s->setExclusiveTouch(false);
        s->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
        scene->addChild(s);
    }
    below->setNewTouchPriority(-10);
    begin(1, kTouchCentre);
    EXPECT_TRUE(below->isTouching());
    EXPECT_FALSE(above->isTouching());
    end(1, kTouchCentre);
    above->setNewTouchPriority(-20);
    begin(2, kTouchCentre);
    EXPECT_TRUE(above->isTouching());
    EXPECT_FALSE(below->isTouching());
    end(2, kTouchCentre);
}

// Removal in the middle of a touch must give back the global id and take the node off the
// dispatcher, so that the later end of that finger reaches nobody and makes no click.
TEST_F(RVBaseTouch, LeavingTheStageReleasesTheHeldTouchAndUnregisters) {
    RVSprite* sprite = addClickSprite(kTouchCentre, recorder);
    // Keeps the sprite alive after the scene lets go of it, so its state can still be read below.
    sprite->retain();
    begin(1, kTouchCentre);
    sprite->removeFromParent();
    EXPECT_EQ(RVBase::globalMovingTouchId, -1);
    EXPECT_FALSE(sprite->isTouching());
    EXPECT_FALSE(touches()->hasDelegate(sprite));
    end(1, kTouchCentre);
    EXPECT_EQ(recorder.count("click"), 0);
    sprite->release();
}

// Takes its node off the stage from inside the node's own click.
class SelfRemover : public stage::Ref {
public:
    void click(stage::Node* node, void*) { node->removeFromParent(); }
};

TEST_F(RVBaseTouch, AClickHandlerMayRemoveAndDestroyItsNode) {
    SelfRemover remover;
    RVSprite* sprite = makeSprite(kTouchCentre);
    sprite->setOnClick(&remover, rvtouch_selector(SelfRemover::click));
    scene->addChild(sprite);
    // Without the drain the pool would still hold a reference, and the sprite would outlive its
    // removal inside the handler, which is the case this test is after.
    stage::AutoreleasePool::getInstance()->drain();  // only the scene holds the sprite now
    tap(1, kTouchCentre);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(RVBase::globalMovingTouchId, -1);
}

// ---- pinches

class RVBasePinch : public rvtest::RVNodeFixture {
protected:
    /// Puts finger 1 on the sprite and finger 2 `startGap` to its right.
    void startPinch(float startGap) {
        begin(1, kTouchCentre);
        begin(2, kTouchCentre + Point(startGap, 0));
        move(2, kTouchCentre + Point(startGap, 0));  // the first step only measures
    }
};

// Widening the gap from 10 to 394 is a spread of 384, half the window width, and takes the scale
// from 1 to 2. Another 200 changes nothing because 2 is the upper limit. The finger then comes in
// by 583 in one step, more than half a window, and the scale stops at 0.5 without passing through
// zero to a negative value.
TEST_F(RVBasePinch, SpreadingByHalfTheWindowWidthDoublesTheScaleThenClamps) {
    RVSprite* sprite = makeSprite(kTouchCentre);
    sprite->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
    sprite->setPinchScaleAble(true);
    scene->addChild(sprite);
    startPinch(10);
    EXPECT_TRUE(sprite->isMultiTouching());
    move(2, kTouchCentre + Point(10 + 384, 0));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.0f);
    move(2, kTouchCentre + Point(10 + 384 + 200, 0));
    EXPECT_FLOAT_EQ(sprite->getScale(), 2.0f);  // maxPinchScale
    move(2, kTouchCentre + Point(11, 0));
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);  // one big inward step: the minimum, never mirrored
    end(2, kTouchCentre + Point(11, 0));
    // Finger 1 never left its start, so by position alone this release would be a click.
    end(1, kTouchCentre);
    EXPECT_EQ(recorder.count("click"), 0);  // a touch with a pinch is no click
}

// The limits apply to the size of the scale and the sign is kept for each axis: x goes from -1 to
// -2 while y goes from 1 to 2, and a wider spread leaves x at -2.
TEST_F(RVBasePinch, AMirroredNodeStaysMirrored) {
    RVSprite* sprite = RVSprite::create("a.png");
    sprite->setPosition(kTouchCentre);
    sprite->clickAble = true;
    sprite->setPinchScaleAble(true);
    sprite->setScaleX(-1);
    scene->addChild(sprite);
    startPinch(10);
    move(2, kTouchCentre + Point(10 + 384, 0));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), -2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.0f);
    move(2, kTouchCentre + Point(10 + 1000, 0));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), -2.0f);
    end(2, kTouchCentre);
    end(1, kTouchCentre);
}

// The node turns by the change in angle since the reference, so the angle the fingers start with
// does not make it jump. The reference is atan(1 / 100), about 0.5729 degrees, and the turn to 90
// degrees is 89.4271. Node rotation grows clockwise, so this counter-clockwise turn reads as 360 -
// 89.4271 = 270.5729.
TEST_F(RVBasePinch, RotationFollowsTheAngleBetweenTheFingers) {
    RVSprite* sprite = RVSprite::create("a.png");
    sprite->setPosition(kTouchCentre);
    sprite->clickAble = true;
    sprite->setPinchRotateAble(true);
    scene->addChild(sprite);
    startPinch(100);                        // distance measured, angle not yet
    move(2, kTouchCentre + Point(100, 1));  // angle ~0.57 degrees becomes the reference
    move(2, kTouchCentre + Point(0, 100));  // 90 degrees: counter-clockwise finger turn
    EXPECT_NEAR(sprite->getRotation(), 360 - (90 - 0.5729), 0.01);
    end(2, kTouchCentre);
    end(1, kTouchCentre);
    EXPECT_FALSE(sprite->isTouching());
}

}  // namespace
