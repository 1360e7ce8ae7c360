/*
 * Drives an action manager by hand with update() and checks which actions it starts, steps, stops
 * and releases, and in what order. Probe actions append start, progress and stop lines to a shared
 * log, which the tests compare with an expected sequence. Adding an action already writes a start
 * line, so the log is cleared first where only the update matters. Later tests change the manager
 * from within a callback while an update is under way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stage/actions/ActionManager.h"
#include "stage/actions/ActionProbe.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/CallFuncN.h"
#include "stage/actions/MoveBy.h"
#include "stage/actions/Sequence.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using test::ActionProbe;
using test::EventLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ActionManagerTest : public ::testing::Test {
protected:
    // Removing actions makes their probes write a stop line through the pointer to log, so it is
    // done here while the members are alive. The drain then frees what the pool still holds.
    ~ActionManagerTest() override {
        manager->removeAllActions();
        AutoreleasePool::getInstance()->drain();
    }
    ActionProbe* probe(const std::string& name, float duration) {
        return ActionProbe::create(name, duration, &log);
    }

    // Declared first so that it is destroyed last: probes are given its address and may write to
    // it until the manager lets go of them.
    EventLog log;
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    RefPtr<ActionManager> manager = ActionManager::create();
};

TEST_F(ActionManagerTest, FinishedActionIsStoppedRemovedAndReleased) {
    RefPtr<ActionProbe> p = probe("p", 1.0f);
    // Drops the pool's reference, so that the count below is 2 rather than 3.
    AutoreleasePool::getInstance()->drain();
    manager->addAction(p, a, false);
    EXPECT_EQ(p->getReferenceCount(), 2u);  // ours and the manager's

    manager->update(0.5f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1u);
    manager->update(0.5f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
    // The number is the fraction of the duration done, not seconds: further down a 0.1 s probe
    // stepped by 0.5 logs 1.
    EXPECT_THAT(log, ElementsAre("p start", "p 0.5", "p 1", "p stop"));
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_EQ(p->getTarget(), nullptr);
    EXPECT_EQ(p->getOriginalTarget(), a.get());
}

TEST_F(ActionManagerTest, StepsTargetsInOrderOfFirstActionAndActionsInOrderAdded) {
    manager->addAction(probe("b1", 1), b, false);
    manager->addAction(probe("a1", 1), a, false);
    manager->addAction(probe("b2", 1), b, false);
    log.clear();
    manager->update(0.25f);
    // b got an action before a, so both of b's actions run ahead of a1, though b2 was added last.
    EXPECT_THAT(log, ElementsAre("b1 0.25", "b2 0.25", "a1 0.25"));
}

TEST_F(ActionManagerTest, PausedTargetWaitsAndResumesWhereItWas) {
    manager->addAction(probe("p", 1), a, false);
    manager->pauseTarget(a);
    EXPECT_TRUE(manager->isTargetPaused(a));
    // A target that already runs actions keeps its pause state.
    manager->addAction(probe("q", 1), a, false);
    log.clear();
    manager->update(0.5f);
    EXPECT_THAT(log, IsEmpty());

    manager->resumeTarget(a);
    manager->update(0.25f);
    // The 0.5 s spent paused is not made up: the first step after resuming gives 0.25, not 0.75.
    EXPECT_THAT(log, ElementsAre("p 0.25", "q 0.25"));
}

TEST_F(ActionManagerTest, PausedFlagAppliesToATargetWithoutActions) {
    manager->pauseTarget(b);  // nothing to pause yet
    EXPECT_FALSE(manager->isTargetPaused(b));
    manager->addAction(probe("p", 1), a, true);
    log.clear();
    manager->update(0.5f);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(manager->isTargetPaused(a));
}

TEST_F(ActionManagerTest, RemovalByActionTagAndTargetStopsTheAction) {
    struct Case {
        const char* name;
        std::function<void(ActionManager*, Action*, Node*)> remove;
    };
    const Case cases[] = {
        {"by action", [](ActionManager* m, Action* p, Node*) { m->removeAction(p); }},
        {"by tag", [](ActionManager* m, Action*, Node* n) { m->removeActionByTag(7, n); }},
        {"by target", [](ActionManager* m, Action*, Node* n) { m->removeAllActionsFromTarget(n); }},
        {"everything", [](ActionManager* m, Action*, Node*) { m->removeAllActions(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        ActionProbe* p = probe("p", 1);
        p->setTag(7);
        manager->addAction(p, a, false);
        manager->addAction(probe("other", 1), b, false);
        EXPECT_EQ(manager->getActionByTag(7, a), p);
        c.remove(manager, p, a);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
        EXPECT_EQ(manager->getActionByTag(7, a), nullptr);
        EXPECT_THAT(log, ::testing::Contains("p stop"));
        // The first three cases leave the probe on b running, so it is removed before the next
        // case starts.
        manager->removeAllActions();
    }
}

TEST_F(ActionManagerTest, RemoveByTagTakesOnlyTheFirstMatch) {
    ActionProbe* first = probe("first", 1);
    ActionProbe* second = probe("second", 1);
    first->setTag(3);
    second->setTag(3);
    manager->addAction(first, a, false);
    manager->addAction(second, a, false);
    manager->removeActionByTag(3, a);
    EXPECT_EQ(manager->getActionByTag(3, a), second);
}

// A call-function inside a sequence removes actions while the manager is
// stepping: the removed ones stop at once, nothing removed is stepped, and
// the rest of the update goes on.
TEST_F(ActionManagerTest, CallFunctionMayRemoveActionsDuringTheUpdate) {
    struct Case {
        const char* name;
        std::function<void(ActionManager*, Node*, Action*)> remove;
        std::vector<std::string> expected;
    };
    // The probe "before" lasts 0.1 s, so one update of 0.5 finishes it and reaches the call within
    // the same step. Removing the sequence alone lets sibling and other go on to 0.5; clearing the
    // target stops sibling unstepped; clearing everything stops other as well.
    const Case cases[] = {
        {"its own sequence",
         [](ActionManager* m, Node*, Action* s) { m->removeAction(s); },
         {"before 1", "before stop", "call", "sibling 0.5", "other 0.5"}},
        {"its target's actions",
         [](ActionManager* m, Node* n, Action*) { m->removeAllActionsFromTarget(n); },
         {"before 1", "before stop", "call", "sibling stop", "other 0.5"}},
        {"every action",
         [](ActionManager* m, Node*, Action*) { m->removeAllActions(); },
         {"before 1", "before stop", "call", "sibling stop", "other stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback has to exist before the sequence that contains it, so it captures this
        // variable by reference and reads it only when the update runs, after the assignment
        // below.
        Action* sequence = nullptr;
        auto* call = CallFunc::create([&] {
            log.push_back("call");
            c.remove(manager, a, sequence);
        });
        RefPtr<ActionProbe> after = probe("after", 1);
        sequence = Sequence::create(probe("before", 0.1f), call, after.get());
        manager->addAction(sequence, a, false);
        manager->addAction(probe("sibling", 1), a, false);
        manager->addAction(probe("other", 1), b, false);
        log.clear();

        manager->update(0.5f);
        EXPECT_EQ(log, c.expected);
        // A sequence that was still running would get the chance here to go on to its next action;
        // the log spans both updates, so a start in either one is caught.
        manager->update(0.5f);
        EXPECT_THAT(log, ::testing::Not(::testing::Contains("after start")));
        manager->removeAllActions();
        log.clear();
    }
}

TEST_F(ActionManagerTest, ActionsAddedDuringTheUpdateStartSteppingNextUpdate) {
    auto* call = CallFunc::create([&] {
        manager->addAction(probe("late a", 1), a, false);
        manager->addAction(probe("late b", 1), b, false);
    });
    manager->addAction(call, a, false);
    manager->update(0.5f);
    // Both start at once inside the callback but have no step line, not even late b, which belongs
    // to another target than the one being stepped.
    EXPECT_THAT(log, ElementsAre("late a start", "late b start"));
    log.clear();
    manager->update(0.25f);
    EXPECT_THAT(log, ElementsAre("late a 0.25", "late b 0.25"));
}

// The node is owned only by its parent; the call-function takes it out, so
// it is destroyed in the middle of its own action's step.
TEST_F(ActionManagerTest, TargetDestroyedByItsOwnActionIsSafe) {
    // Actions run through the node itself go to the director's manager, so that one is updated
    // here instead of the fixture's.
    ActionManager* shared = Director::getInstance()->getActionManager();
    Node* child = Node::create();
    a->addChild(child);
    // Once removeFromParent() drops the last reference, the node is gone before the sequence would
    // go on to the move.
    child->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                      MoveBy::create(1, Point(10, 0))));
    child->runAction(probe("sibling", 1));
    shared->resumeTarget(child);              // the node is not on a running scene
    AutoreleasePool::getInstance()->drain();  // the parent is now the only owner
    log.clear();
    shared->update(0.1f);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_THAT(log, ElementsAre("sibling stop"));
    // child is dangling by now and must not be dereferenced; its address is passed just to ask for
    // a count.
    EXPECT_EQ(shared->getNumberOfRunningActionsInTarget(child), 0u);
}

TEST_F(ActionManagerTest, NullActionOrTargetIsLoggedAndIgnored) {
    test::LogCapture capture;
    manager->addAction(nullptr, a, false);
    manager->addAction(probe("p", 1), nullptr, false);
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0u);
}

}  // namespace
}  // namespace stage
