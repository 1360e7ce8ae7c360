// The z-order action reorders its target among its siblings at its moment.
#include <gtest/gtest.h>

#include "framework/nodes/RVActionSetZOrder.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Sequence.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/DirectorFixture.h"

namespace {

// Runs a delayed z-order change on one of two siblings and checks its order value before and after
// the delay, then its place in the sorted child list.
class RVActionSetZOrderTest : public stage::test::DirectorFixture {};

TEST_F(RVActionSetZOrderTest, TargetMovesAboveItsSiblingsWhenTheActionRuns) {
    stage::Scene* scene = runEmptyScene();
    stage::Node* back = stage::Node::create();
    stage::Node* front = stage::Node::create();
    scene->addChild(back, 0);
    scene->addChild(front, 5);
    back->runAction(stage::Sequence::create(stage::DelayTime::create(0.1f), RVActionSetZOrder::create(9)));
    stepFrames(2);
    EXPECT_EQ(back->getLocalZOrder(), 0);
    // Two frames were about 0.03 s; eight make about 0.13 s, past the 0.1 s delay.
    stepFrames(6);
    EXPECT_EQ(back->getLocalZOrder(), 9);
    // Sorting first makes the list follow the z orders, so 9 comes after 5.
    scene->sortAllChildren();
    ASSERT_EQ(scene->getChildren().size(), 2u);
    EXPECT_EQ(scene->getChildren().at(1), back);
}

}  // namespace
