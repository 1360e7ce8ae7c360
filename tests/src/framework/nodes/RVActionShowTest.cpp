// Show and hide act on the node given at creation, not on the node that runs
// the action, and keep that node alive until they run.
#include <gtest/gtest.h>

#include "framework/nodes/RVActionHide.h"
#include "framework/nodes/RVActionShow.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Sequence.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/DirectorFixture.h"

namespace {

class RVActionShowTest : public stage::test::DirectorFixture {};

TEST_F(RVActionShowTest, ShowAndHideChangeTheGivenNodeOnly) {
    stage::Scene* scene = runEmptyScene();
    stage::Node* a = stage::Node::create();
    stage::Node* b = stage::Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->setVisible(false);
    b->setVisible(false);

    b->runAction(RVActionShow::create(a));
    stepFrames(1);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());

    b->setVisible(true);
    b->runAction(RVActionHide::create(a)->clone());  // copies keep the node
    stepFrames(1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(RVActionShowTest, GivenNodeOutlivesItsParentUntilTheActionRuns) {
    stage::Scene* scene = runEmptyScene();
    stage::Node* runner = stage::Node::create();
    scene->addChild(runner);
    stage::Node* shown = stage::Node::create();
    scene->addChild(shown);
    shown->setVisible(false);
    stage::Ref* watch = shown;
    watch->retain();
    runner->runAction(stage::Sequence::create(stage::DelayTime::create(0.1f), RVActionShow::create(shown)));
    scene->removeChild(shown);
    stepFrames(2);
    EXPECT_EQ(watch->getReferenceCount(), 2u);  // ours and the action's
    stepFrames(10);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // released with the finished action
    watch->release();
}

TEST_F(RVActionShowTest, NullNodeDoesNothing) {
    stage::Scene* scene = runEmptyScene();
    stage::Node* runner = stage::Node::create();
    scene->addChild(runner);
    runner->runAction(stage::Sequence::create(RVActionShow::create(nullptr), RVActionHide::create(nullptr)));
    stepFrames(2);
    EXPECT_TRUE(runner->isVisible());
}

}  // namespace
