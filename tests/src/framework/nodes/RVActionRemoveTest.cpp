// Removal inside a timed sequence: the node leaves its parent at its moment,
// and its other actions stop with it.
#include <gtest/gtest.h>

#include "framework/nodes/RVActionRemove.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/MoveBy.h"
#include "stage/actions/Repeat.h"
#include "stage/actions/Sequence.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/DirectorFixture.h"

namespace {

class RVActionRemoveTest : public stage::test::DirectorFixture {};

TEST_F(RVActionRemoveTest, DelayThenRemoveTakesTheNodeAwayAfterHalfASecondAndStopsItsActions) {
    stage::Scene* scene = runEmptyScene();
    stepFrames(1);  // the first frame after a start has no delta
    stage::RefPtr<stage::Node> node = stage::Node::create();
    scene->addChild(node.get());
    node->runAction(stage::MoveBy::create(10, stage::Point(100, 0)));
    node->runAction(stage::Sequence::create(stage::DelayTime::create(0.5f), RVActionRemove::create()));

    stepFrames(29);  // 0.483 s
    EXPECT_EQ(node->getParent(), scene);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    stepFrames(1);  // 0.500 s
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);  // removed with cleanup
    const float x = node->getPosition().x;
    stepFrames(10);
    EXPECT_EQ(node->getPosition().x, x);
}

TEST_F(RVActionRemoveTest, CopyIsANewRemoveAction) {
    stage::Scene* scene = runEmptyScene();
    RVActionRemove* original = RVActionRemove::create();
    original->setTag(7);
    stage::ActionInstant* copy = original->clone();
    ASSERT_NE(dynamic_cast<RVActionRemove*>(copy), nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getTag(), stage::Action::kInvalidTag);

    // A repeat runs copies of its action: the node still goes.
    stage::Node* node = stage::Node::create();
    scene->addChild(node);
    node->runAction(stage::Repeat::create(stage::Sequence::create(stage::DelayTime::create(0.1f), copy), 3));
    stepFrames(7);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
