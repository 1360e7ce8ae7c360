// The actions that move, scale, turn, fade and tint a node: their values on
// the way, their exact end values, and their reverses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "stage/actions/BezierBy.h"
#include "stage/actions/BezierTo.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/FadeIn.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/MoveBy.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/Repeat.h"
#include "stage/actions/RotateBy.h"
#include "stage/actions/RotateTo.h"
#include "stage/actions/ScaleBy.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Spawn.h"
#include "stage/actions/TintTo.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace stage {
namespace {

using test::PointNear;

// Opacity is held as an int although the node takes a uint8_t, so a mismatch is printed as a
// number and not as a character.
struct State {
    Point position;
    float scaleX, scaleY, rotation;
    int opacity;
    Color3B color;
};

// Reads back each property that these actions can change, so a case also fails when an action
// disturbs a property it has no business with, such as a move that alters the scale.
State stateOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(),  n->getScaleY(),
            n->getRotation(), n->getOpacity(), n->getColor()};
}

// No field sits at 0 or 1, so an action that starts from zero instead of from the node's current
// value gives a wrong result. 10.1 and 20.3 have no exact float form, which brings out rounding in
// the end values.
const State kStart = {Point(10.1f, 20.3f), 2, 2, 350, 200, Color3B(100, 100, 100)};

// Overwrites every field of the state, so what an earlier case left on the node cannot leak into
// the next one.
void setState(Node* n, const State& s) {
    n->setPosition(s.position);
    n->setScaleX(s.scaleX);
    n->setScaleY(s.scaleY);
    n->setRotation(s.rotation);
    n->setOpacity(static_cast<uint8_t>(s.opacity));
    n->setColor(s.color);
}

// The start state with some fields changed.
State with(std::function<void(State&)> change) {
    // Works on a copy, so kStart stays as it is and the fields that the change leaves alone are
    // expected to keep their start values.
    State s = kStart;
    change(s);
    return s;
}

class PropertyActionsTest : public ::testing::Test {
protected:
    // The default initializer of node runs before this body, so the node already exists when its
    // state is set.
    PropertyActionsTest() { setState(node, kStart); }
    // This body runs before the members are destroyed: the pool is emptied while the RefPtr still
    // holds the node, and the node is let go after that.
    ~PropertyActionsTest() override { AutoreleasePool::getInstance()->drain(); }
    RefPtr<Node> node = Node::create();
};

// For values on the way, where interpolation leaves small float errors. Opacity and colour are
// whole numbers and are still compared exactly, so their rounding is checked too.
void expectNear(const State& actual, const State& expected) {
    EXPECT_THAT(actual.position, PointNear(expected.position, 1e-4f));
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5f);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5f);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-4f);
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
}

// For end values: floats are compared with ==, so an action that merely comes close to its target
// by interpolation fails.
void expectExact(const State& actual, const State& expected) {
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.scaleX, expected.scaleX);
    EXPECT_EQ(actual.scaleY, expected.scaleY);
    EXPECT_EQ(actual.rotation, expected.rotation);
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
}

// Each case lasts 2 s and starts from kStart. One step of 1 s must reach the half value and a
// second one the exact end value. ScaleBy with 1.5, for example, takes a scale of 2 through 2.5 to
// 3.
TEST_F(PropertyActionsTest, HalfWayAndExactEndValues) {
    const BezierConfig arch = {Point(0, 40), Point(40, 40), Point(40, 0)};
    // BezierTo takes absolute points, so the offsets of the arch are added to the start: (10.1,
    // 60.3) and (50.1, 60.3). The end point is a different one, chosen because start plus
    // difference may miss it in floats.
    const BezierConfig archTo = {kStart.position + arch.controlPoint1, kStart.position + arch.controlPoint2,
                                 Point(0.3f, 0.7f)};
    // The action is built by a function, so it is created inside the loop, under the trace of its
    // own case, and goes straight into a RefPtr.
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
        State half, end;
    };
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(2, Point(30, -10)); },
         with([](State& s) { s.position = Point(25.1f, 15.3f); }),
         with([](State& s) { s.position = kStart.position + Point(30, -10); })},
        // 10.1 + (0.3 - 10.1) is not 0.3 in floats: the end must be set as given.
        {"MoveTo", [] { return MoveTo::create(2, Point(0.3f, 0.7f)); },
         with([](State& s) { s.position = Point(5.2f, 10.5f); }),
         with([](State& s) { s.position = Point(0.3f, 0.7f); })},
        {"ScaleTo uniform", [] { return ScaleTo::create(2, 0.5f); },
         with([](State& s) { s.scaleX = s.scaleY = 1.25f; }),
         with([](State& s) { s.scaleX = s.scaleY = 0.5f; })},
        {"ScaleTo x y", [] { return ScaleTo::create(2, 3, 4); },
         with([](State& s) { s.scaleX = 2.5f, s.scaleY = 3; }),
         with([](State& s) { s.scaleX = 3, s.scaleY = 4; })},
        {"ScaleBy x y", [] { return ScaleBy::create(2, 1.5f, 0.5f); },
         with([](State& s) { s.scaleX = 2.5f, s.scaleY = 1.5f; }),
         with([](State& s) { s.scaleX = 3, s.scaleY = 1; })},
        {"RotateBy", [] { return RotateBy::create(2, 90); }, with([](State& s) { s.rotation = 395; }),
         with([](State& s) { s.rotation = 440; })},
        // From 350 the shortest way to 10 is 20 degrees clockwise, through 360.
        {"RotateTo across 0", [] { return RotateTo::create(2, 10); },
         with([](State& s) { s.rotation = 360; }), with([](State& s) { s.rotation = 10; })},
        {"RotateTo back", [] { return RotateTo::create(2, 300); }, with([](State& s) { s.rotation = 325; }),
         with([](State& s) { s.rotation = 300; })},
        // -370 is 350 two turns back: nothing to turn, but the end reads as asked.
        {"RotateTo the same angle", [] { return RotateTo::create(2, -370); },
         with([](State& s) { s.rotation = 350; }), with([](State& s) { s.rotation = -370; })},
        {"FadeTo", [] { return FadeTo::create(2, 100); }, with([](State& s) { s.opacity = 150; }),
         with([](State& s) { s.opacity = 100; })},
        {"FadeIn", [] { return FadeIn::create(2); },
         with([](State& s) { s.opacity = 228; }),  // 227.5 rounded
         with([](State& s) { s.opacity = 255; })},
        {"FadeOut", [] { return FadeOut::create(2); }, with([](State& s) { s.opacity = 100; }),
         with([](State& s) { s.opacity = 0; })},
        {"TintTo", [] { return TintTo::create(2, 200, 0, 51); },
         with([](State& s) { s.color = Color3B(150, 50, 76); }),  // 75.5 rounded
         with([](State& s) { s.color = Color3B(200, 0, 51); })},
        // Half way along the arch: 3/8 of each control point and 1/8 of the end.
        {"BezierBy", [arch] { return BezierBy::create(2, arch); },
         with([](State& s) { s.position = Point(30.1f, 50.3f); }),
         with([](State& s) { s.position = kStart.position + Point(40, 0); })},
        {"BezierTo", [archTo] { return BezierTo::create(2, archTo); }, with([](State& s) {
             // The cubic Bezier weights at one half are 1/8, 3/8, 3/8 and 1/8 for start, first
             // control, second control and end. The start has to be counted here because the
             // points are absolute; the sums come to about (23.875, 47.85).
             s.position = Point(0.375f * 10.1f + 0.375f * 50.1f + 0.125f * 0.3f + 0.125f * 10.1f,
                                0.375f * 60.3f + 0.375f * 60.3f + 0.125f * 0.7f + 0.125f * 20.3f);
         }),
         with([](State& s) { s.position = Point(0.3f, 0.7f); })},
        {"DelayTime", [] { return DelayTime::create(2); }, kStart, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before startWithTarget, because the expected values are worked out from an
        // action that begins at kStart.
        setState(node, kStart);
        RefPtr<ActionInterval> action = c.make();
        EXPECT_EQ(action->getDuration(), 2.0f);
        action->startWithTarget(node);
        // Half of the 2 s duration.
        action->step(1);
        expectNear(stateOf(node), c.half);
        // Checked between the two steps, so an action that reports its end too early is caught
        // even when its values are right.
        EXPECT_FALSE(action->isDone());
        action->step(1);
        expectExact(stateOf(node), c.end);
        EXPECT_TRUE(action->isDone());
        // A clone does the same from the same start.
        setState(node, kStart);
        // The copy is taken from an action that has already finished, and it covers the 2 s in one
        // step instead of two. The end value must therefore depend neither on the earlier run nor
        // on how the time is cut up.
        RefPtr<Action> copy = action->clone();
        copy->startWithTarget(node);
        copy->step(2);
        expectExact(stateOf(node), c.end);
    }
}

TEST_F(PropertyActionsTest, FrameDeltasThatAddUpToTheDurationEndOnThatFrame) {
    // 1/60 is not exact in floats; 60 frames of it must still end a 1 s move
    // on the 60th frame, with the end value exactly.
    RefPtr<MoveBy> move = MoveBy::create(1, Point(60, 0));
    move->startWithTarget(node);
    // Runs 59 of the 60 frames and leaves the last one for the checks below. The ASSERT stops at
    // the first frame that finishes too soon and prints its number.
    for (int frame = 1; frame < 60; ++frame) {
        move->step(1.0f / 60);
        ASSERT_FALSE(move->isDone()) << frame;
    }
    // If the elapsed time were summed and compared strictly, a total a hair under 1 would ask for
    // a 61st frame.
    move->step(1.0f / 60);
    EXPECT_TRUE(move->isDone());
    // Compared with ==, so the last frame has to land on the full distance and not on 59.999 of
    // it.
    EXPECT_EQ(node->getPositionX(), kStart.position.x + 60);
}

// Runs each action to its end and then its reverse from there, which must bring the node back to
// kStart. For ScaleBy the x scale goes from 2 to 3 and returns by the factor 1/1.5; such steps
// round, so the comparison is a near one.
TEST_F(PropertyActionsTest, ReverseUndoesTheAction) {
    const BezierConfig arch = {Point(0, 40), Point(40, 40), Point(40, 0)};
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
    };
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(1, Point(30, -10)); }},
        {"ScaleBy", [] { return ScaleBy::create(1, 1.5f, 0.25f); }},
        {"RotateBy", [] { return RotateBy::create(1, -75); }},
        {"BezierBy", [arch] { return BezierBy::create(1, arch); }},
        {"Sequence",
         [] { return Sequence::create(MoveBy::create(1, Point(5, 0)), RotateBy::create(1, 30)); }},
        {"Spawn", [] { return Spawn::create(MoveBy::create(0.5f, Point(5, 0)), ScaleBy::create(1, 2)); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(1, Point(0, 3)), 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setState(node, kStart);
        RefPtr<ActionInterval> action = c.make();
        // The reverse is taken before the action has started, so it has to follow from the
        // action's definition alone and not from a start value read off the node.
        RefPtr<ActionInterval> back = action->reverse();
        ASSERT_NE(back.get(), nullptr);
        // For the containers this is the combined length: 2 s for the sequence, 1 s for the spawn,
        // whose shorter part takes 0.5 s, and 3 s for the three repeats.
        EXPECT_EQ(back->getDuration(), action->getDuration());
        action->startWithTarget(node);
        // The whole duration in a single step, so a sequence or a repeat has to run all its parts
        // within one call and carry the time left over from one part to the next.
        action->step(action->getDuration());
        back->startWithTarget(node);
        back->step(back->getDuration());
        expectNear(stateOf(node), kStart);
    }
}

TEST_F(PropertyActionsTest, ReversedCurvesRetraceTheOriginalPath) {
    // Forward at 1/4 and backward at 3/4 are the same point of the curve.
    RefPtr<BezierBy> forward = BezierBy::create(1, {Point(0, 40), Point(40, 40), Point(40, 0)});
    forward->startWithTarget(node);
    forward->step(0.25f);
    // At a quarter of the way the curve is (6.25, 22.5) from its start, so the node is at about
    // (16.35, 42.8).
    const Point quarter = node->getPosition();
    // Finishes the forward run. The reverse moves relative to where it starts, so it meets the
    // same points only when it begins at the curve's end.
    forward->step(0.75f);
    RefPtr<BezierBy> back = forward->reverse();
    back->startWithTarget(node);
    back->step(0.75f);
    EXPECT_THAT(node->getPosition(), PointNear(quarter, 1e-4f));

    // A reversed spawn runs its shorter action at the end, as the forward one
    // ran it at the start: half way back the move has not begun.
    setState(node, kStart);
    RefPtr<Spawn> spawn = Spawn::create(MoveBy::create(0.5f, Point(5, 0)), RotateBy::create(1, 30));
    RefPtr<Spawn> reversed = spawn->reverse();
    // The forward spawn was never run: the reverse is relative as well and can start from any
    // state.
    reversed->startWithTarget(node);
    reversed->step(0.5f);
    // An exact comparison, since a move that has not begun must leave the position untouched.
    EXPECT_EQ(node->getPositionX(), kStart.position.x);
    // The turn lasts the full second, so half of its -30 degrees is done: 350 becomes 335.
    EXPECT_NEAR(node->getRotation(), kStart.rotation - 15, 1e-4f);
}

// The two reverses run one after the other on the same node: the first takes opacity from 200 to
// 0, and the second starts at that 0 and rises to 255.
TEST_F(PropertyActionsTest, FadesReverseIntoEachOtherAndToActionsHaveNoReverse) {
    RefPtr<FadeTo> fadeInBack = FadeIn::create(1)->reverse();
    RefPtr<FadeTo> fadeOutBack = FadeOut::create(1)->reverse();
    fadeInBack->startWithTarget(node);
    fadeInBack->step(1);
    EXPECT_EQ(node->getOpacity(), 0);
    fadeOutBack->startWithTarget(node);
    fadeOutBack->step(1);
    EXPECT_EQ(node->getOpacity(), 255);

    // An absolute target does not tell where the node came from, so there is nothing to build a
    // reverse from. ScaleBy fails for another reason: a factor of 0 has no inverse that could
    // bring the old scale back.
    EXPECT_EQ(MoveTo::create(1, Point())->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    EXPECT_EQ(BezierTo::create(1, {})->reverse(), nullptr);
}

// Calls update directly, because progress outside 0 to 1 is what an ease passes on. Opacity from
// 200 to 250 gives 275 at 1.5, which has to stop at 255; cut down to eight bits it would wrap to
// 19.
TEST_F(PropertyActionsTest, OvershootingProgressIsClampedForOpacityAndColour) {
    RefPtr<FadeTo> fade = FadeTo::create(1, 250);
    fade->startWithTarget(node);
    fade->update(1.5f);  // as a back-out ease would
    EXPECT_EQ(node->getOpacity(), 255);
    // Going below 0 is still extrapolated when the result fits: 200 - 50 = 150. Only the value is
    // limited, not the progress.
    fade->update(-1);
    EXPECT_EQ(node->getOpacity(), 150);
    RefPtr<TintTo> tint = TintTo::create(1, 0, 0, 0);
    tint->startWithTarget(node);
    // 100 - 1.2 * 100 is -20, which must end at 0 in each channel.
    tint->update(1.2f);
    EXPECT_EQ(node->getColor(), Color3B(0, 0, 0));
}

TEST_F(PropertyActionsTest, NegativeDurationIsLoggedAndTakenAsZero) {
    // The capture has to exist before create runs, since that is the call that logs.
    test::LogCapture capture;
    RefPtr<MoveBy> move = MoveBy::create(-1, Point(4, 0));
    EXPECT_TRUE(capture.contains("duration"));
    EXPECT_EQ(move->getDuration(), 0.0f);
    move->startWithTarget(node);
    // With a duration of zero there is no fraction of elapsed time to compute, so a step of 0 must
    // already finish the action and apply the full offset.
    move->step(0);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(node->getPositionX(), kStart.position.x + 4);
}

}  // namespace
}  // namespace stage
