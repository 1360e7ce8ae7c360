// The stop-effect action stops the sound with its id through RVUtils.
#include <gtest/gtest.h>

#include "framework/nodes/RVActionStopEffect.h"
#include "framework/utils/RVUtils.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Sequence.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/DirectorFixture.h"

namespace {

// A full manual clock run: the sound starts first, so its id is known before the action is built
// around it.
class RVActionStopEffectTest : public stage::test::DirectorFixture {};

TEST_F(RVActionStopEffectTest, StopsTheEffectWithItsIdAtItsMoment) {
    stage::Scene* scene = runEmptyScene();
    RVUtils::addEffect("loop", "sound/loop.mp3");
    const unsigned int id = RVUtils::playEffect("loop", true);
    ASSERT_NE(id, RVUtils::kNoEffect);
    stage::Node* node = stage::Node::create();
    scene->addChild(node);
    node->runAction(stage::Sequence::create(stage::DelayTime::create(0.2f), RVActionStopEffect::create(id)));
    // Playing the effect has already been recorded, so the list is emptied here and later holds
    // just what the action causes.
    audio.clearCalls();
    // At 60 frames a second, with a first frame that has no delta, 6 frames reach 0.083 s and 18
    // reach 0.283 s, either side of the 0.2 s delay.
    stepFrames(6);
    EXPECT_TRUE(audio.calls().empty());
    stepFrames(12);
    ASSERT_EQ(audio.calls().size(), 1u);
    EXPECT_EQ(audio.calls()[0].name, "stopEffect");
    EXPECT_EQ(audio.calls()[0].id, id);
}

}  // namespace
