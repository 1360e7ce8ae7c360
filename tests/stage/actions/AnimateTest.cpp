/*
 * Runs an Animate over a three-frame animation and checks which frame the target displays at
 * chosen times. A Frame carries only a name; FrameNode receives frames through FrameDisplay, holds
 * the current one and counts the changes, so tests can read both what is showing and how often it
 * was set. Some tests start and step the action directly, in that order. Others hand it to the
 * fixture's ActionManager, which starts it, and stops and removes it once it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/actions/ActionManager.h"
#include "stage/actions/Animate.h"
#include "stage/actions/FrameDisplay.h"
#include "stage/actions/RepeatForever.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

class Frame : public Ref {
public:
    static Frame* create(std::string name) {
        auto* f = new Frame(std::move(name));
        f->autorelease();
        return f;
    }
    const std::string name;

private:
    explicit Frame(std::string n) : name(std::move(n)) {}
};

// A node that shows one frame at a time, as sprites do.
class FrameNode : public Node, public FrameDisplay {
public:
    static FrameNode* create() {
        auto* n = new FrameNode();
        n->init();
        n->autorelease();
        return n;
    }
    void setDisplayFrameObject(Ref* frame) override {
        shown = frame;
        // Counts calls even when the same frame is set again, so a test can detect redundant sets.
        ++changes;
    }
    Ref* getDisplayFrameObject() const override { return shown.get(); }
    // The cast is unchecked, so only Frame objects may be shown on this node.
    std::string showing() const { return shown ? static_cast<Frame*>(shown.get())->name : "none"; }

    RefPtr<Ref> shown;
    int changes = 0;
};

class AnimateTest : public ::testing::Test {
protected:
    AnimateTest() {
        node->shown = Frame::create("still");
        // a for 1 unit, b for 2, c for 1, at 0.1 s per unit: 0.4 s a loop.
        animation->addFrame(Frame::create("a"), 1);
        animation->addFrame(Frame::create("b"), 2);
        animation->addFrame(Frame::create("c"), 1);
    }
    // This body runs before the members are destroyed, so node and manager still exist while
    // actions are removed and the pool is drained.
    ~AnimateTest() override {
        manager->removeAllActions();
        AutoreleasePool::getInstance()->drain();
    }
    RefPtr<FrameNode> node = FrameNode::create();
    RefPtr<Animation> animation = Animation::create(0.1f);
    RefPtr<ActionManager> manager = ActionManager::create();
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayUnits) {
    animation->setLoops(2);
    RefPtr<Animate> animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    animate->startWithTarget(node);
    const struct {
        float at;
        const char* frame;
    } expected[] = {{0, "a"},     {0.05f, "a"}, {0.1f, "b"},  {0.25f, "b"}, {0.3f, "c"},
                    {0.45f, "a"}, {0.55f, "b"}, {0.75f, "c"}, {0.8f, "c"}};
    for (const auto& e : expected) {
        // step() takes a time difference, so the absolute time is turned into one; the table must
        // therefore be in ascending order. For example, 0.45 s is 0.05 s into the second loop and
        // shows a again, while 0.8 s stays on c instead of wrapping round to a.
        animate->step(e.at - animate->getElapsed());
        EXPECT_EQ(node->showing(), e.frame) << e.at;
    }
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(node->changes, 6);  // a b c a b c, each set once
}

TEST_F(AnimateTest, OriginalFrameComesBackAtTheEndOnlyWhenAsked) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        // Set again for each pass, because the pass without restoring leaves c on the node.
        node->shown = Frame::create("still");
        animation->setRestoreOriginalFrame(restore);
        manager->addAction(Animate::create(animation), node, false);
        manager->update(0.2f);
        EXPECT_EQ(node->showing(), "b");
        manager->update(0.2f);  // ends, is stopped and removed
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
        EXPECT_EQ(node->showing(), restore ? "still" : "c");
    }
}

TEST_F(AnimateTest, RemovedEarlyItKeepsTheFrameItReached) {
    animation->setRestoreOriginalFrame(true);
    manager->addAction(Animate::create(animation), node, false);
    manager->update(0.15f);
    manager->removeAllActionsFromTarget(node);
    // Restoring is switched on, yet b stays: the original frame returns when the animation
    // finishes, not when it is merely stopped.
    EXPECT_EQ(node->showing(), "b");
}

TEST_F(AnimateTest, RepeatedForeverItStartsOverEachLoop) {
    manager->addAction(RepeatForever::create(Animate::create(animation)), node, false);
    // One loop takes 0.4 s, and the leftover carries over instead of being dropped. The next 0.1 s
    // makes it 0.15 s into the pass, inside b's span of 0.1 to 0.3 s.
    manager->update(0.45f);  // 0.05 s into the second pass
    EXPECT_EQ(node->showing(), "a");
    manager->update(0.1f);
    EXPECT_EQ(node->showing(), "b");
}

TEST_F(AnimateTest, ReverseShowsTheFramesBackwards) {
    // Each frame keeps its own units when reversed: c until 0.1 s, b until 0.3 s, then a.
    RefPtr<Animate> back = Animate::create(animation)->reverse();
    back->startWithTarget(node);
    back->step(0);
    EXPECT_EQ(node->showing(), "c");
    back->step(0.1f);
    EXPECT_EQ(node->showing(), "b");
    back->step(0.2f);
    EXPECT_EQ(node->showing(), "a");
}

TEST_F(AnimateTest, TargetThatCannotShowFramesIsLoggedAndLeftAlone) {
    test::LogCapture capture;
    RefPtr<Node> plain = Node::create();
    RefPtr<Animate> animate = Animate::create(animation);
    // A plain Node does not implement FrameDisplay. Stepping and stopping must still be possible
    // after the failed start.
    animate->startWithTarget(plain);
    animate->step(0.5f);
    animate->stop();
    EXPECT_TRUE(capture.contains("cannot show frames"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // A null frame is ignored, so the count stays at the three from the fixture.
    animation->addFrame(nullptr);
    EXPECT_EQ(animation->getFrames().size(), 3u);
}

}  // namespace
}  // namespace stage
