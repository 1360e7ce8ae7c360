// Sequences, spawns and repeats: time carried across their steps, the start
// and stop of the actions inside, and stopping them from inside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "stage/actions/ActionManager.h"
#include "stage/actions/ActionProbe.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/MoveBy.h"
#include "stage/actions/Place.h"
#include "stage/actions/Repeat.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/RotateBy.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Show.h"
#include "stage/actions/Spawn.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace stage {
namespace {

using test::ActionProbe;
using test::EventLog;
using test::PointNear;
using ::testing::ElementsAre;

class CompositeActionsTest : public ::testing::Test {
protected:
    // Actions are removed while log, node and manager are all still alive, since a probe that is
    // stopped here writes to the log.
    ~CompositeActionsTest() override {
        manager->removeAllActions();
        AutoreleasePool::getInstance()->drain();
    }
    ActionProbe* probe(const std::string& name, float duration) {
        return ActionProbe::create(name, duration, &log);
    }

    // Declared first so that it is destroyed last: probes keep a bare pointer to it and may be
    // released by the members below.
    EventLog log;
    RefPtr<Node> node = Node::create();
    RefPtr<ActionManager> manager = ActionManager::create();
};

TEST_F(CompositeActionsTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    RefPtr<Sequence> sequence =
        Sequence::create(MoveBy::create(0.5f, Point(10, 0)), MoveBy::create(0.5f, Point(0, 10)));
    sequence->startWithTarget(node);
    sequence->step(0.7f);
    // The first move is complete and the second is 0.2 s of 0.5 s in.
    EXPECT_THAT(node->getPosition(), PointNear(Point(10, 4), 1e-4f));
    // The total reaches 1 s. The position is compared exactly, because a finished move must land
    // on its end value without rounding error.
    sequence->step(0.3f);
    EXPECT_EQ(node->getPosition(), Point(10, 10));
    EXPECT_TRUE(sequence->isDone());
}

TEST_F(CompositeActionsTest, SequenceStartsFinishesAndStopsEachStepInTurn) {
    RefPtr<Sequence> sequence = Sequence::create(probe("a", 1), probe("b", 1), probe("c", 1));
    sequence->startWithTarget(node);
    // Starting the sequence starts only its first step; b and c wait until time reaches them.
    EXPECT_THAT(log, ElementsAre("a start"));
    log.clear();
    // One big step runs through a and b completely and into c.
    sequence->step(2.5f);
    // Each completed step gets a final update with 1 and is stopped before the next one starts.
    // The remaining 2.5 - 2 = 0.5 s goes to c, which is not stopped because the sequence is still
    // running.
    EXPECT_THAT(log, ElementsAre("a 1", "a stop", "b start", "b 1", "b stop", "c start", "c 0.5"));
}

TEST_F(CompositeActionsTest, InstantsAndZeroDurationsCompleteOnTheFirstStep) {
    // Through the manager, as a game would run them: one update of any
    // length, even 0, finishes them and removes them.
    int calls = 0;
    node->setVisible(false);
    manager->addAction(
        Sequence::create(Place::create(Point(3, 4)), Show::create(), CallFunc::create([&] { ++calls; })),
        node, false);
    // A second node keeps the MoveBy offset from being added to the position that Place sets on
    // the first.
    RefPtr<Node> other = Node::create();
    // With a duration of 0 there is no usable ratio of elapsed time to duration, yet the whole
    // offset must be applied.
    manager->addAction(MoveBy::create(0, Point(1, 1)), other, false);
    manager->addAction(DelayTime::create(0), other, false);
    manager->update(0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(other), 0u);
    EXPECT_EQ(node->getPosition(), Point(3, 4));
    EXPECT_EQ(other->getPosition(), Point(1, 1));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(calls, 1);
}

TEST_F(CompositeActionsTest, CreationFromAListWithOrWithoutTerminatorOrFromAVector) {
    Vector<FiniteTimeAction*> vector = {DelayTime::create(1), DelayTime::create(2)};
    // The trailing nullptr only ends the list and does not count as an action.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), DelayTime::create(2), nullptr)->getActions().size(), 2u);
    EXPECT_EQ(Sequence::create(DelayTime::create(1), DelayTime::create(2))->getDuration(), 3.0f);
    EXPECT_EQ(Sequence::create(vector)->getDuration(), 3.0f);
    // A spawn lasts as long as its longest action, max(1, 2) = 2, where a sequence adds up to 1 +
    // 2 = 3.
    EXPECT_EQ(Spawn::create(DelayTime::create(1), DelayTime::create(2), nullptr)->getDuration(), 2.0f);
    EXPECT_EQ(Spawn::create(vector)->getActions().size(), 2u);

    test::LogCapture capture;
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Spawn::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // One log line for each of the four refused creations above.
    EXPECT_EQ(capture.lines().size(), 4u);
}

TEST_F(CompositeActionsTest, SpawnRunsTogetherAndEndsWithTheLongest) {
    RefPtr<Spawn> spawn = Spawn::create(probe("short", 1), probe("long", 2));
    EXPECT_EQ(spawn->getDuration(), 2.0f);
    spawn->startWithTarget(node);
    // Each action gets progress relative to its own duration: 0.5 s is 0.5 of the short one but
    // 0.25 of the long one.
    spawn->step(0.5f);
    // At 1.5 s the short action is past its end, so it gets exactly 1 and is stopped at once. The
    // third step then updates only the long one.
    spawn->step(1.0f);
    EXPECT_FALSE(spawn->isDone());
    spawn->step(0.5f);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_THAT(log, ElementsAre("short start", "long start", "short 0.5", "long 0.25", "short 1",
                                 "short stop", "long 0.75", "long 1"));
    // The longest action reaches 1 but stays started until the spawn itself is stopped.
    spawn->stop();
    EXPECT_EQ(log.back(), "long stop");
}

TEST_F(CompositeActionsTest, RepeatRunsEachPassAndEndsExactlyAtTimesTheDuration) {
    RefPtr<Repeat> repeat = Repeat::create(probe("p", 0.5f), 3);
    EXPECT_EQ(repeat->getDuration(), 1.5f);
    repeat->startWithTarget(node);
    repeat->step(0.75f);  // a pass and a half
    // The total is now 1.25 s: two full passes of 0.5 s and half of the third.
    repeat->step(0.5f);
    EXPECT_FALSE(repeat->isDone());
    // The third pass ends here. The repeat stops the inner action itself, without a call to its
    // own stop(), and does not start a fourth pass.
    repeat->step(0.25f);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_THAT(log, ElementsAre("p start", "p 1", "p stop", "p start", "p 0.5",  //
                                 "p 1", "p stop", "p start", "p 0.5",             //
                                 "p 1", "p stop"));
}

TEST_F(CompositeActionsTest, RepeatedMovesAccumulateAndEndOnTheFrameTheyAddUpTo) {
    RefPtr<Repeat> repeat = Repeat::create(MoveBy::create(0.5f, Point(10, 0)), 3);
    repeat->startWithTarget(node);
    // 1.5 s at 60 steps a second is 90 steps. Since 1/60 is not exact in floating point, the
    // summed time could drift; the repeat must end neither before step 90 nor after it.
    for (int frame = 1; frame < 90; ++frame) {
        repeat->step(1.0f / 60);
        ASSERT_FALSE(repeat->isDone()) << frame;
    }
    repeat->step(1.0f / 60);
    EXPECT_TRUE(repeat->isDone());
    // Each pass moves on from where the previous one ended, 3 x 10, and the result is exact
    // despite the many small steps.
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(CompositeActionsTest, RepeatZeroTimesDoesNothingAndIsDone) {
    RefPtr<Repeat> repeat = Repeat::create(probe("p", 1), 0);
    repeat->startWithTarget(node);
    repeat->step(0);
    EXPECT_TRUE(repeat->isDone());
    // With a count of 0 the inner action is not even started, so there is no start or stop in the
    // log.
    EXPECT_TRUE(log.empty());
}

TEST_F(CompositeActionsTest, RepeatForeverNeverFinishesAndCarriesTimeAcrossPasses) {
    RefPtr<RepeatForever> forever = RepeatForever::create(MoveBy::create(1, Point(10, 0)));
    forever->startWithTarget(node);
    // Two full passes and half of a third: 10 + 10 + 5 = 25.
    forever->step(2.5f);
    EXPECT_THAT(node->getPosition(), PointNear(Point(25, 0), 1e-4f));
    EXPECT_FALSE(forever->isDone());

    // One pass lasts 0.1 + 0.1 = 0.2 s and turns the node by 1 degree, so ten seconds make 50
    // passes and 50 degrees. Leftover time lost at the pass boundaries would show up as a smaller
    // angle.
    manager->addAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), RotateBy::create(0.1f, 1))), node,
        false);
    for (int i = 0; i < 600; ++i) manager->update(1.0f / 60);
    // The first repeat was stepped directly and never given to the manager, so only this one
    // counts.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_NEAR(node->getRotation(), 50, 1e-3f);  // ten seconds of 0.2 s passes
}

// A call-function inside each kind of composite stops every action of its
// node; nothing after it in the composite may start or run.
TEST_F(CompositeActionsTest, StoppingFromACallFunctionInsideIsSafe) {
    struct Case {
        const char* name;
        // Builds the composite with the call first, so that the call fires before the probe could
        // get its first update.
        std::function<ActionInterval*(FiniteTimeAction* call, ActionProbe* after)> make;
    };
    const Case cases[] = {
        {"sequence",
         [](FiniteTimeAction* call, ActionProbe* after) { return Sequence::create(call, after); }},
        {"spawn", [](FiniteTimeAction* call, ActionProbe* after) { return Spawn::create(call, after); }},
        {"repeat", [](FiniteTimeAction* call,
                      ActionProbe* after) { return Repeat::create(Sequence::create(call, after), 3); }},
        {"repeat forever",
         [](FiniteTimeAction* call, ActionProbe* after) {
             return RepeatForever::create(Sequence::create(call, after));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto* call = CallFunc::create([&] {
            log.push_back("call");
            // This removes the composite while its own step is still running, so the composite has
            // to notice the stop once the call returns, and do no more.
            manager->removeAllActionsFromTarget(node);
        });
        manager->addAction(c.make(call, probe("after", 1)), node, false);
        manager->update(0.5f);
        // A second update shows that nothing resumes after the removal.
        manager->update(0.5f);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
        EXPECT_THAT(log, ::testing::Contains("call"));
        // The probe lasts 1 s, so being run by the first update would log 0.5. Its start alone is
        // allowed, as a spawn starts all its actions together; the check below therefore compares
        // starts with stops.
        EXPECT_THAT(log, ::testing::Not(::testing::Contains("after 0.5")));
        // What was started was stopped.
        EXPECT_EQ(std::count(log.begin(), log.end(), "after start"),
                  std::count(log.begin(), log.end(), "after stop"));
    }
}

}  // namespace
}  // namespace stage
