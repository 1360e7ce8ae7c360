// The actions that reach a framework node's RVBase part (enabled state and
// user tag): they act on RVSprite and RVLayer targets and leave plain nodes alone.
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "framework/nodes/RVActionSetEnabled.h"
#include "framework/nodes/RVActionSetUserTag.h"
#include "stage/actions/Sequence.h"

namespace {

// Runs each action for one frame on nodes of the fixture's scene and then reads the enabled state
// or the user tag. One frame is enough because the actions are instant. A plain node takes the
// same actions to show that a target without an RVBase part lets them finish.
class RVActionSetEnabledTest : public rvtest::RVNodeFixture {};

TEST_F(RVActionSetEnabledTest, DisablesTheTargetAndWithRecursiveItsFrameworkChildren) {
    struct Case {
        bool recursive;
        bool childEnabledAfter;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.recursive);
        RVLayer* layer = RVLayer::create();
        scene->addChild(layer);
        RVSprite* child = addSprite(stage::Point(10, 10), layer);
        layer->runAction(RVActionSetEnabled::create(false, c.recursive));
        stepFrames(1);
        EXPECT_FALSE(layer->isEnabled());
        EXPECT_EQ(child->isEnabled(), c.childEnabledAfter);
        // Enabling recursively brings back both nodes whichever case ran before.
        layer->runAction(RVActionSetEnabled::create(true, true));
        stepFrames(1);
        EXPECT_TRUE(layer->isEnabled());
        EXPECT_TRUE(child->isEnabled());
        layer->removeFromParent();
    }
}

TEST_F(RVActionSetEnabledTest, UserTagIsSetOnFrameworkNodesOnly) {
    RVSprite* sprite = addSprite(stage::Point(50, 50));
    stage::Node* plain = stage::Node::create();
    scene->addChild(plain);
    sprite->runAction(RVActionSetUserTag::create(3.5f));
    // Both actions sit in a sequence, so the second is reached only if the first completes on a
    // node it cannot change.
    plain->runAction(
        stage::Sequence::create(RVActionSetUserTag::create(2), RVActionSetEnabled::create(false, true)));
    stepFrames(1);
    EXPECT_FLOAT_EQ(sprite->getUserTag(), 3.5f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);  // ran through without effect
}

}  // namespace
