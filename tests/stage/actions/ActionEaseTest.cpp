/*
 * Checks that an ease feeds its inner action time bent by a curve, by stepping actions on one node
 * by hand and comparing the node's state with the free functions in easing. A table pairs ease
 * factories with their curves and runs both the original and its clone. Further tests cover
 * overshoot passing through a spawn, reversal by mirroring the curve, and creation that fails. The
 * node is placed before each startWithTarget(), because a relative move counts from where the node
 * is at that moment.
 */
#include <gtest/gtest.h>

#include <functional>

#include "stage/actions/ActionEase.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/MoveBy.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/RotateTo.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Spawn.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

namespace e = easing;

class ActionEaseTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the pool lets go of the autoreleased
    // actions while node is still alive, and they are not left over for the next test.
    ~ActionEaseTest() override { AutoreleasePool::getInstance()->drain(); }
    RefPtr<Node> node = Node::create();
};

// Each ease class applies its own curve: a 1 s move by 100 stepped to t
// lands at 100 f(t).
TEST_F(ActionEaseTest, EveryEaseAppliesItsCurve) {
    using Make = std::function<ActionEase*(ActionInterval*)>;
    // make and curve must be given the same parameters, such as rate 3 on both sides. Factories
    // that take just the inner action are listed directly; those with extra or left-out arguments
    // need a lambda, since std::function calls them with one argument.
    struct Case {
        const char* name;
        Make make;
        std::function<float(float)> curve;
    };
    const Case cases[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 3); },
         [](float t) { return e::rateIn(t, 3); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 3); },
         [](float t) { return e::rateOut(t, 3); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); },
         [](float t) { return e::rateInOut(t, 3); }},
        {"EaseSineIn", EaseSineIn::create, e::sineIn},
        {"EaseSineOut", EaseSineOut::create, e::sineOut},
        {"EaseSineInOut", EaseSineInOut::create, e::sineInOut},
        {"EaseQuadraticIn", EaseQuadraticIn::create, e::quadraticIn},
        {"EaseQuadraticOut", EaseQuadraticOut::create, e::quadraticOut},
        {"EaseQuadraticInOut", EaseQuadraticInOut::create, e::quadraticInOut},
        {"EaseCubicIn", EaseCubicIn::create, e::cubicIn},
        {"EaseCubicOut", EaseCubicOut::create, e::cubicOut},
        {"EaseCubicInOut", EaseCubicInOut::create, e::cubicInOut},
        {"EaseQuarticIn", EaseQuarticIn::create, e::quarticIn},
        {"EaseQuarticOut", EaseQuarticOut::create, e::quarticOut},
        {"EaseQuarticInOut", EaseQuarticInOut::create, e::quarticInOut},
        {"EaseQuinticIn", EaseQuinticIn::create, e::quinticIn},
        {"EaseQuinticOut", EaseQuinticOut::create, e::quinticOut},
        {"EaseQuinticInOut", EaseQuinticInOut::create, e::quinticInOut},
        {"EaseExponentialIn", EaseExponentialIn::create, e::exponentialIn},
        {"EaseExponentialOut", EaseExponentialOut::create, e::exponentialOut},
        {"EaseExponentialInOut", EaseExponentialInOut::create, e::exponentialInOut},
        {"EaseCircularIn", EaseCircularIn::create, e::circularIn},
        {"EaseCircularOut", EaseCircularOut::create, e::circularOut},
        {"EaseCircularInOut", EaseCircularInOut::create, e::circularInOut},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](float t) { return e::elasticIn(t); }},
        {"EaseElasticOut 0.5", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); },
         [](float t) { return e::elasticOut(t, 0.5f); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         [](float t) { return e::elasticInOut(t); }},
        {"EaseBackIn", EaseBackIn::create, e::backIn},
        {"EaseBackOut", EaseBackOut::create, e::backOut},
        {"EaseBackInOut", EaseBackInOut::create, e::backInOut},
        {"EaseBounceIn", EaseBounceIn::create, e::bounceIn},
        {"EaseBounceOut", EaseBounceOut::create, e::bounceOut},
        {"EaseBounceInOut", EaseBounceInOut::create, e::bounceInOut},
        {"EaseBezier", [](ActionInterval* a) { return EaseBezier::create(a, 0, 0.1f, 0.8f, 1); },
         [](float t) { return e::bezier(t, 0, 0.1f, 0.8f, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(0, 0);
        RefPtr<ActionEase> ease = c.make(MoveBy::create(1, Point(100, 0)));
        // The ease takes its duration from the inner move.
        EXPECT_EQ(ease->getDuration(), 1.0f);
        // A clone keeps the curve and its parameters.
        RefPtr<ActionEase> copy = ease->clone();
        // Both run on the same node one after the other, so it is put back to 0 before each start;
        // otherwise the clone's relative move would begin at 100.
        for (ActionEase* action : {ease.get(), copy.get()}) {
            node->setPosition(0, 0);
            action->startWithTarget(node);
            for (float t : {0.2f, 0.5f, 0.8f}) {
                // step() takes a time difference, so the sample times 0.2, 0.5 and 0.8 become
                // steps of 0.2, 0.3 and 0.3.
                action->step(t - action->getElapsed());
                EXPECT_NEAR(node->getPositionX(), 100 * c.curve(t), 1e-3f) << t;
            }
            // The last 0.2 s completes the 1 s duration, where the position must be exactly 100
            // and not merely close, for each curve in the table.
            action->step(0.2f);
            EXPECT_EQ(node->getPositionX(), 100.0f);
        }
    }
}

// A timeline step: four "to" actions run together under one ease. The
// overshoot of back-out reaches the spawned actions, and the end is exact.
TEST_F(ActionEaseTest, EasedSpawnPassesOvershootToItsActions) {
    node->setPosition(0, 0);
    RefPtr<ActionEase> step =
        EaseBackOut::create(Spawn::create(MoveTo::create(1, Point(100, 0)), RotateTo::create(1, 90),
                                          ScaleTo::create(1, 2), FadeTo::create(1, 100)));
    step->startWithTarget(node);
    step->step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100 * e::backOut(0.5f), 1e-3f);
    // Back-out is already above 1 at half time, so the inner actions have to go past their targets
    // instead of clamping at them. Opacity is checked only at the end.
    EXPECT_GT(node->getPositionX(), 100.0f);
    EXPECT_GT(node->getRotation(), 90.0f);
    EXPECT_GT(node->getScaleX(), 2.0f);
    step->step(0.5f);
    EXPECT_EQ(node->getPosition(), Point(100, 0));
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getOpacity(), 100);
}

// The reversed ease runs the curve mirrored in time over the reversed move,
// so it retraces the forward motion: back at 1 - t where forward was at t.
TEST_F(ActionEaseTest, ReverseRetracesTheEasedMotion) {
    using Make = std::function<ActionEase*(ActionInterval*)>;
    const Make makes[] = {
        EaseSineIn::create,
        EaseBackOut::create,
        [](ActionInterval* a) { return EaseIn::create(a, 2.5f); },
        [](ActionInterval* a) { return EaseBezier::create(a, 0, 0.9f, 0.2f, 1); },
    };
    for (const Make& make : makes) {
        RefPtr<ActionEase> forward = make(MoveBy::create(1, Point(100, 0)));
        RefPtr<ActionEase> back = forward->reverse();
        ASSERT_NE(back.get(), nullptr);
        EXPECT_TRUE(back->isMirrored());
        // Reversing twice clears the mirrored flag again.
        EXPECT_FALSE(RefPtr<ActionEase>(back->reverse())->isMirrored());
        // For t = 0.3 the forward run stops after 0.3 s, and the reversed one starts at 100 and
        // runs 0.7 s. Both meet if the mirrored curve g satisfies g(0.7) = 1 - f(0.3).
        for (float t : {0.3f, 0.6f}) {
            node->setPosition(0, 0);
            forward->startWithTarget(node);
            forward->step(t);
            const float there = node->getPositionX();
            node->setPosition(100, 0);
            back->startWithTarget(node);
            back->step(1 - t);
            EXPECT_NEAR(node->getPositionX(), there, 1e-3f) << t;
        }
    }
    // Sine-in reversed is the sine-out curve.
    RefPtr<ActionEase> sineBack = EaseSineIn::create(MoveBy::create(1, Point(100, 0)))->reverse();
    // At 0.25 the mirrored curve gives 1 - sineIn(0.75), which equals sineOut(0.25), about 0.383,
    // so the node has moved from 100 back to about 61.7.
    node->setPosition(100, 0);
    sineBack->startWithTarget(node);
    sineBack->step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 100 - 100 * e::sineOut(0.25f), 1e-3f);
}

TEST_F(ActionEaseTest, EaseWithoutInnerActionIsNotMade) {
    test::LogCapture capture;
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseBezier::create(nullptr, 0, 0, 1, 1), nullptr);
    // Each failed create logs one line. The count is taken before the reverse() check below, so it
    // covers just the three creates.
    EXPECT_EQ(capture.lines().size(), 3u);
    // An inner action without a reverse leaves the ease without one.
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1, Point()))->reverse(), nullptr);
}

}  // namespace
}  // namespace stage
