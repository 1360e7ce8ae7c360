// The random delay: its length lies in [minimum, maximum) in steps of
// 0.0001 s, and is drawn again each time the delay starts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "framework/nodes/RVActionDelayTimeRandom.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Random.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/DirectorFixture.h"

namespace {

// Two tests call getNewDuration directly and check the values it returns; the last runs the delay
// inside a repeating sequence and measures each pass in frames. Where draws vary, the shared
// random generator is seeded first, so the checks see the same numbers on each run. The seed has
// to be set before the first draw of a test, because the generator is shared state.
class RVActionDelayTimeRandomTest : public stage::test::DirectorFixture {};

TEST_F(RVActionDelayTimeRandomTest, EqualBoundsAlwaysWaitExactlyThatLong) {
    for (int i = 0; i < 20; ++i) {
        RVActionDelayTimeRandom* delay = RVActionDelayTimeRandom::create(1, 1);
        EXPECT_EQ(delay->getDuration(), 1.0f);
        EXPECT_EQ(delay->getNewDuration(), 1.0f);
    }
    // Swapped bounds draw nothing: the minimum.
    EXPECT_EQ(RVActionDelayTimeRandom::create(2, 1)->getNewDuration(), 2.0f);
}

TEST_F(RVActionDelayTimeRandomTest, DrawsLieInTheHalfOpenRangeOnTheTenThousandthGrid) {
    stage::Random48::shared().setSeed(1234);
    RVActionDelayTimeRandom* delay = RVActionDelayTimeRandom::create(0.5f, 1.5f);
    std::set<float> seen;
    // Both start beyond the far end of the range, so the first draw replaces them.
    float lowest = 2, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        const float d = delay->getNewDuration();
        ASSERT_GE(d, 0.5f);
        ASSERT_LT(d, 1.5f);
        // The float is widened before the subtraction so that no further rounding creeps in;
        // 0.7321 gives about 2321 steps. Near 1.5 a float is off by up to 6e-8 s, which is 0.0006
        // of a step and well inside the tolerance.
        const double steps = (static_cast<double>(d) - 0.5) * 10000.0;
        ASSERT_NEAR(steps, std::round(steps), 1e-2) << d;
        seen.insert(d);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    EXPECT_GT(seen.size(), 3500u);  // 5000 draws of 10000 values: about 3935 distinct
    EXPECT_LT(lowest, 0.51f);
    EXPECT_GT(highest, 1.49f);
}

TEST_F(RVActionDelayTimeRandomTest, RepeatedSequenceWaitsADifferentTimeOnEveryPass) {
    stage::Scene* scene = runEmptyScene();
    stage::Node* node = stage::Node::create();
    scene->addChild(node);
    stage::Random48::shared().setSeed(99);
    RVActionDelayTimeRandom* delay = RVActionDelayTimeRandom::create(0.1f, 0.5f);
    std::vector<int> passFrames;
    int frame = 0;
    node->runAction(stage::RepeatForever::create(
        stage::Sequence::create(delay, stage::CallFunc::create([&] { passFrames.push_back(frame); }))));
    // The callback reads this variable by reference, so the loop must count in it and not in one
    // of its own.
    for (frame = 1; frame <= 600; ++frame) stepFrames(1);
    ASSERT_GE(passFrames.size(), 12u);
    std::set<int> gaps;
    for (size_t i = 1; i < passFrames.size(); ++i) {
        const int gap = passFrames[i] - passFrames[i - 1];
        EXPECT_GE(gap, 6);   // at least 0.1 s
        EXPECT_LE(gap, 31);  // at most 0.5 s (plus the frame it ends on)
        gaps.insert(gap);
    }
    // A length drawn once and reused would give gaps that differ by a frame at most.
    EXPECT_GT(gaps.size(), 3u);
}

}  // namespace
