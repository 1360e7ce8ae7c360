// The bases for the framework's own actions: instant actions with automatic
// clones, and delays that pick their duration each time they start.
#include <gtest/gtest.h>

#include <vector>

#include "stage/actions/CallFunc.h"
#include "stage/actions/CustomInstant.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/RandomDelayTime.h"
#include "stage/actions/Repeat.h"
#include "stage/actions/Sequence.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Random.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"

namespace stage {
namespace {

// Sets the target's tag and hides another node, given at creation.
class TagAndHide : public CustomInstant<TagAndHide> {
public:
    static TagAndHide* create(int value, Node* other) {
        auto* action = new TagAndHide();
        action->value_ = value;
        action->other_ = other;
        action->autorelease();
        return action;
    }

protected:
    void execute(Node* target) override {
        target->setTag(value_);
        other_->setVisible(false);
    }

private:
    TagAndHide() = default;
    int value_ = 0;
    RefPtr<Node> other_;
};

// Waits the durations of a script, one per start (the first at creation).
class ScriptedDelay : public VariableDelayTime {
public:
    static ScriptedDelay* create(std::vector<float> script) {
        auto* delay = new ScriptedDelay();
        delay->script_ = std::move(script);
        delay->pickNewDuration();
        delay->autorelease();
        return delay;
    }
    float getNewDuration() override { return script_.at(next_++ % script_.size()); }
    ScriptedDelay* clone() const override { return create(script_); }

private:
    ScriptedDelay() = default;
    std::vector<float> script_;
    size_t next_ = 0;
};

class FrameworkActionsTest : public ::testing::Test {
protected:
    ~FrameworkActionsTest() override { AutoreleasePool::getInstance()->drain(); }
    RefPtr<Node> node = Node::create();
    RefPtr<Node> other = Node::create();
};

TEST_F(FrameworkActionsTest, CustomInstantCloneCopiesStoredValuesAndRetainsHeldNodes) {
    RefPtr<TagAndHide> action = TagAndHide::create(5, other);
    action->setTag(9);
    AutoreleasePool::getInstance()->drain();
    const unsigned held = other->getReferenceCount();

    RefPtr<Action> copy = action->clone();
    EXPECT_NE(copy.get(), action.get());
    EXPECT_EQ(copy->getTag(), Action::kInvalidTag);
    EXPECT_EQ(other->getReferenceCount(), held + 1);
    action = nullptr;  // the copy keeps what it needs

    copy->startWithTarget(node);
    copy->step(0);
    EXPECT_TRUE(copy->isDone());
    EXPECT_EQ(node->getTag(), 5);
    EXPECT_FALSE(other->isVisible());
}

TEST_F(FrameworkActionsTest, CustomInstantRunsAtItsMomentInASequence) {
    RefPtr<Sequence> sequence = Sequence::create(DelayTime::create(0.5f), TagAndHide::create(3, other));
    sequence->startWithTarget(node);
    sequence->step(0.25f);
    EXPECT_EQ(node->getTag(), Node::kInvalidTag);
    sequence->step(0.25f);
    EXPECT_EQ(node->getTag(), 3);
    // Its reverse, a copy, does the same.
    node->setTag(0);
    RefPtr<Action> back = sequence->reverse();
    back->startWithTarget(node);
    back->step(0.5f);
    EXPECT_EQ(node->getTag(), 3);
}

// A repeated sequence around a delay that picks 0.5, 1 and 0.25 s on its
// three starts: the calls come at 0.5, 1.5 and 1.75 s, and the repeat ends
// with the last one.
TEST_F(FrameworkActionsTest, RepeatedSequenceFollowsADelayPickedAtEachStart) {
    std::vector<float> callTimes;
    float now = 0;
    RefPtr<ScriptedDelay> delay = ScriptedDelay::create({9, 0.5f, 1, 0.25f});
    EXPECT_EQ(delay->getDuration(), 9.0f);  // picked at creation
    RefPtr<Repeat> repeat =
        Repeat::create(Sequence::create(delay.get(), CallFunc::create([&] { callTimes.push_back(now); })), 3);
    repeat->startWithTarget(node);
    while (!repeat->isDone() && now < 10) {
        now += 0.125f;
        repeat->step(0.125f);
    }
    EXPECT_EQ(callTimes, (std::vector<float>{0.5f, 1.5f, 1.75f}));
    EXPECT_EQ(now, 1.75f);
}

TEST_F(FrameworkActionsTest, RandomDelayDrawsWithinItsBoundsOnEveryStart) {
    Random48::shared().setSeed(42);
    RefPtr<RandomDelayTime> exact = RandomDelayTime::create(1, 1);
    RefPtr<RandomDelayTime> spread = RandomDelayTime::create(1.5f, 0.5f);  // bounds put in order
    EXPECT_EQ(spread->getMinimum(), 0.5f);
    std::vector<float> drawn;
    for (int i = 0; i < 1000; ++i) {
        exact->startWithTarget(node);
        EXPECT_EQ(exact->getDuration(), 1.0f);
        spread->startWithTarget(node);
        drawn.push_back(spread->getDuration());
    }
    EXPECT_GE(*std::min_element(drawn.begin(), drawn.end()), 0.5f);
    EXPECT_LT(*std::max_element(drawn.begin(), drawn.end()), 1.5f);
    EXPECT_LT(*std::min_element(drawn.begin(), drawn.end()), 0.6f);
    EXPECT_GT(*std::max_element(drawn.begin(), drawn.end()), 1.4f);

    // It waits what it drew.
    spread->startWithTarget(node);
    const float duration = spread->getDuration();
    spread->step(duration * 0.99f);
    EXPECT_FALSE(spread->isDone());
    spread->step(duration * 0.01f);
    EXPECT_TRUE(spread->isDone());
}

}  // namespace
}  // namespace stage
