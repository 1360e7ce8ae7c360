// Show, hide, toggle, place and the call-functions: what they do to the
// node, when in a sequence they fire, and what their reverses are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/actions/CallFunc.h"
#include "stage/actions/CallFuncN.h"
#include "stage/actions/CallFuncND.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Hide.h"
#include "stage/actions/Place.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Show.h"
#include "stage/actions/ToggleVisibility.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"

namespace stage {
namespace {

using ::testing::ElementsAre;

// A handler target with member functions of the three call-function kinds.
class Recorder : public Ref {
public:
    static Recorder* create() {
        auto* r = new Recorder();
        r->autorelease();
        return r;
    }
    void plain() { calls.push_back("plain"); }
    void withNode(Node* n) { calls.push_back("node " + n->getName()); }
    void withData(Node* n, void* data) {
        // The pointer arrives untyped, so whoever creates the action must pass a std::string that
        // is still alive when the call happens.
        calls.push_back("data " + n->getName() + " " + *static_cast<std::string*>(data));
    }
    std::vector<std::string> calls;
};

class InstantActionsTest : public ::testing::Test {
protected:
    // The name appears in the recorded calls and so proves which node was passed.
    InstantActionsTest() { node->setName("n"); }
    ~InstantActionsTest() override { AutoreleasePool::getInstance()->drain(); }

    // Starts the action on the node and steps it once.
    void run(Action* action) {
        // Holds the action for the length of the run. Afterwards the autorelease pool still has
        // its own reference, so a caller can go on using the action, for instance to clone it,
        // until the pool is drained.
        RefPtr<Action> kept = action;
        action->startWithTarget(node);
        // A step of no length is enough, because an instant action completes on its first step.
        action->step(0);
        EXPECT_TRUE(action->isDone());
    }
    RefPtr<Node> node = Node::create();
    RefPtr<Recorder> recorder = Recorder::create();
};

TEST_F(InstantActionsTest, VisibilityAndPlaceActions) {
    run(Hide::create());
    EXPECT_FALSE(node->isVisible());
    run(Show::create());
    EXPECT_TRUE(node->isVisible());
    // The outcome depends on the state left by the run before, so the order matters: shown, then
    // hidden, then shown again.
    run(ToggleVisibility::create());
    EXPECT_FALSE(node->isVisible());
    run(ToggleVisibility::create());
    EXPECT_TRUE(node->isVisible());
    run(Place::create(Point(7, -3)));
    EXPECT_EQ(node->getPosition(), Point(7, -3));
}

TEST_F(InstantActionsTest, ShowAndHideReverseIntoEachOtherOthersIntoThemselves) {
    // Each run here changes the visibility left by the one before: hidden, shown, hidden. A
    // reverse that did nothing would fail its check.
    run(Show::create()->reverse());
    EXPECT_FALSE(node->isVisible());
    run(Hide::create()->reverse());
    EXPECT_TRUE(node->isVisible());
    run(ToggleVisibility::create()->reverse());
    EXPECT_FALSE(node->isVisible());
    // The reverse places the node at the same point; it does not bring back the earlier position.
    run(Place::create(Point(1, 2))->reverse());
    EXPECT_EQ(node->getPosition(), Point(1, 2));
}

TEST_F(InstantActionsTest, EveryCallFunctionFormCallsOnceWithNodeAndData) {
    // The actions and their clones refer to these locals by pointer or reference, so the locals
    // must outlive every run below.
    std::string data = "payload";
    std::vector<std::string> fromFunctions;
    Action* actions[] = {
        CallFunc::create(recorder, callfunc_selector(Recorder::plain)),
        CallFuncN::create(recorder, callfuncN_selector(Recorder::withNode)),
        CallFuncND::create(recorder, callfuncND_selector(Recorder::withData), &data),
        CallFunc::create([&] { fromFunctions.push_back("plain"); }),
        CallFuncN::create([&](Node* n) { fromFunctions.push_back("node " + n->getName()); }),
    };
    for (Action* action : actions) {
        run(action);
        // A clone calls the same function.
        run(action->clone());
    }
    // Each entry comes twice, from the original and then from its clone, which also shows that
    // neither calls more than once.
    EXPECT_THAT(recorder->calls,
                ElementsAre("plain", "plain", "node n", "node n", "data n payload", "data n payload"));
    EXPECT_THAT(fromFunctions, ElementsAre("plain", "plain", "node n", "node n"));
}

TEST_F(InstantActionsTest, CallFunctionsFireInOrderAtTheirMomentInASequence) {
    std::vector<std::string> calls;
    // The name is captured by value, because the parameter is gone by the time the action runs;
    // the list is captured by reference, so that all calls add to the same one.
    auto call = [&](const char* name) { return CallFunc::create([&calls, name] { calls.push_back(name); }); };
    RefPtr<Sequence> sequence = Sequence::create(call("first"), DelayTime::create(0.5f), call("second"),
                                                 call("third"), DelayTime::create(0.5f), call("last"));
    sequence->startWithTarget(node);
    // The first call takes no time and sits at the very start, so it fires on this step, and the
    // whole 0.25 s goes to the delay.
    sequence->step(0.25f);
    EXPECT_THAT(calls, ElementsAre("first"));
    sequence->step(0.25f);  // exactly at the end of the first delay
    // The two calls between the delays share the moment 0.5 s, so they fire in the same step, in
    // list order.
    EXPECT_THAT(calls, ElementsAre("first", "second", "third"));
    // At 0.99 s the second delay is still running, so the last call must not fire yet.
    sequence->step(0.49f);
    EXPECT_EQ(calls.size(), 3u);
    sequence->step(0.01f);
    EXPECT_THAT(calls, ElementsAre("first", "second", "third", "last"));
    EXPECT_TRUE(sequence->isDone());
}

}  // namespace
}  // namespace stage
