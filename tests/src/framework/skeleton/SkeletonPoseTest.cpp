// The skeleton runtime driven from a small skeleton document read by
// RVSkeletonJson: bone world positions at key times against values worked
// out by hand, curves, mixing two animations, events and completions once
// per loop, queued entries, and what the reader accepts and refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/skeleton/RVSkeletonJson.h"
#include "stage/skeleton/Animation.h"
#include "stage/skeleton/AnimationState.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/Skeleton.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace {

using namespace stage::skeleton;
using stage::Point;
using stage::test::PointNear;

// root at the origin; arm 10 to the right of it, turned a quarter (pointing up),
// 20 long; hand at the arm's end.
const char* kSkeleton = R"({
  "skeleton": {"name": "test"},
  "bones": [
    {"name": "hand", "parent": "arm", "x": 20},
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90, "length": 20}
  ],
  "slots": [{"name": "palm", "bone": "hand", "attachment": "palm", "color": "ff000080"}],
  "skins": {"default": {"palm": {"palm": {"x": 1, "y": 2, "width": 8, "height": 4},
                                 "ghost": {"path": "missing"}},
                        "nowhere": {"palm": {}}}},
  "events": {"blink": {"int": 7, "float": 0.5, "string": "eye"}},
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
                       "root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                                              {"time": 1, "x": 10, "y": 0}]}}},
    "hold0": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "hold90": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 90}, {"time": 1, "angle": 90}]}}},
    "blink": {"events": [{"time": 0.5, "name": "blink", "string": "left"}, {"time": 0.2, "name": "nope"}],
              "slots": {"palm": {"attachment": [{"time": 0.75, "name": null}, {"time": 0, "name": "palm"}]}},
              "bones": {"arm": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1, "y": 1}]}}}
  }
})";

// One 32 x 32 page with a single 8 x 4 region, "palm". The skeleton's "ghost" attachment asks for
// "missing", which is deliberately not here.
const char* kAtlas = "\npage.png\nsize: 32, 32\npalm\n  xy: 0, 0\n  size: 8, 4\n";

// Holds the chain that a pose needs: the atlas feeds the reader, the skeleton is built on the data
// through a raw pointer, and the state poses the skeleton. The members are declared in that order,
// so the skeleton is destroyed before the data it points to.
class SkeletonPose : public ::testing::Test {
protected:
    void SetUp() override {
        atlas = Atlas::createFromText(kAtlas, "", nullptr, "atlas");
        ASSERT_TRUE(atlas);
        data = RVSkeletonJson(atlas.get()).readSkeletonData(kSkeleton, "skeleton");
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(data.get());
        // Turns each callback into one line of track, kind and animation name, such as "0:complete
        // wave", so that tests can compare order and number as plain text. For events the key's
        // string goes in between: "0:event left blink".
        state.setListener(
            [this](int track, EventType type, const Animation* animation, const Event* event, int) {
                std::string line = std::to_string(track) + ":";
                switch (type) {
                    case EventType::kStart:
                        line += "start ";
                        break;
                    case EventType::kEnd:
                        line += "end ";
                        break;
                    case EventType::kComplete:
                        line += "complete ";
                        break;
                    case EventType::kEvent:
                        line += "event " + event->stringValue + " ";
                        break;
                }
                heard.push_back(line + (animation ? animation->getName() : "?"));
            });
    }

    /// One frame as the node runs it.
    void step(float seconds) {
        // The order matters. Time advances first, the bones then go back to the set-up pose so
        // that nothing of the last frame's result is carried over, the animations are applied to
        // that, and the world transform comes last because `world()` reads its results.
        state.update(seconds);
        skeleton->setBonesToSetupPose();
        state.apply(*skeleton);
        skeleton->updateWorldTransform();
    }
    Point world(const char* bone) {
        Bone* b = skeleton->findBone(bone);
        return Point(b->worldX, b->worldY);
    }
    int count(const std::string& line) const {
        // Matches whole lines only, so the track number and the event text have to agree too.
        return static_cast<int>(std::count(heard.begin(), heard.end(), line));
    }

    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    AnimationState state;
    std::vector<std::string> heard;
};

TEST_F(SkeletonPose, ReadsBonesParentsFirstWithSlotsSkinsAndEvents) {
    // The document lists "hand" before its parent "arm" and before "root". The reader must reorder
    // them, since `parent` is an index into this array: the hand's parent is 1, the arm.
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[0].name, "root");
    EXPECT_EQ(data->bones[1].name, "arm");
    EXPECT_EQ(data->bones[2].name, "hand");
    EXPECT_EQ(data->bones[2].parent, 1);
    const Slot& palm = skeleton->slots[0];
    EXPECT_FLOAT_EQ(palm.r, 1);
    // The colour "ff000080" ends in the alpha byte 0x80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(palm.a, 128 / 255.0f, 1e-6);
    ASSERT_TRUE(palm.attachment);
    EXPECT_EQ(palm.attachment->getName(), "palm");
    // "ghost" names a region the atlas lacks; "nowhere" is no slot.
    EXPECT_EQ(data->defaultSkin->getAttachmentCount(), 1u);
    const Animation* blink = data->findAnimation("blink");
    ASSERT_TRUE(blink);
    // The length comes from the latest key of any timeline: the scale keys end at 1, after the
    // event at 0.5 and the attachment key at 0.75.
    EXPECT_FLOAT_EQ(blink->getDuration(), 1);
    // This is the value of the event's definition; the key in the animation overrides only the
    // string.
    EXPECT_EQ(data->findEvent("blink")->intValue, 7);
}

TEST_F(SkeletonPose, SetUpPoseAndKeyTimesGiveTheHandWorkedWorldPositions) {
    // Set-up: the arm points up from (10, 0), so the hand is at (10, 20).
    EXPECT_THAT(world("arm"), PointNear(Point(10, 0), 1e-4));
    EXPECT_THAT(world("hand"), PointNear(Point(10, 20), 1e-4));
    // The hand has no rotation of its own, so the 90 degrees are inherited from the arm.
    EXPECT_NEAR(skeleton->findBone("hand")->getWorldRotation(), 90, 1e-3);

    state.setAnimation(0, data->findAnimation("wave"), false);
    // Half of the 0 to 90 degree rotation is 45, added to the arm's set-up angle of 90. At 135
    // degrees the 20 long arm reaches 14.14 left and 14.14 up, which puts the hand near (-4.14,
    // 14.14).
    step(0.5f);
    // Arm at 90 + 45 degrees; the root has not moved yet (stepped key).
    const float r = 20 * std::sqrt(0.5f);
    EXPECT_THAT(world("arm"), PointNear(Point(10, 0), 1e-4));
    EXPECT_THAT(world("hand"), PointNear(Point(10 - r, r), 1e-3));
    step(0.5f);
    // Arm at 180 degrees, root moved 10 to the right.
    EXPECT_THAT(world("arm"), PointNear(Point(20, 0), 1e-4));
    EXPECT_THAT(world("hand"), PointNear(Point(0, 0), 1e-3));
    step(5);  // a play that does not loop holds its last pose
    EXPECT_THAT(world("hand"), PointNear(Point(0, 0), 1e-3));
    // Five seconds past the end there is still one completion: holding the last pose does not
    // report it again.
    EXPECT_EQ(count("0:complete wave"), 1);

    // The slot's region attachment follows the hand: offset (1, 2) turned with it.
    float v[8];
    // Fills four corners as x, y pairs. The 8 x 4 region centred on (1, 2) has its lower left
    // corner at (-3, 0); turned by 180 degrees about the hand at (0, 0), that becomes (3, 0).
    skeleton->slots[0].attachment->computeWorldVertices(*skeleton->findBone("hand"), v);
    EXPECT_NEAR(v[0], 0 - 1 + 4, 1e-3);  // bottom-left corner (-3, -0) turned by 180 degrees
    EXPECT_NEAR(v[1], 0 - 2 + 2, 1e-3);
}

TEST_F(SkeletonPose, MixingMovesFromTheOldPoseToTheNewOverTheMixDuration) {
    // The duration belongs to this pair in this direction, from "hold0" to "hold90", and has to be
    // set before the switch that uses it.
    state.getData().setMix(data->findAnimation("hold0"), data->findAnimation("hold90"), 0.5f);
    state.setAnimation(0, data->findAnimation("hold0"), true);
    step(0.1f);
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 90, 1e-4);
    state.setAnimation(0, data->findAnimation("hold90"), true);
    // While the mix runs, the replaced entry stays reachable as `previous`, because both poses are
    // needed to blend.
    EXPECT_TRUE(state.getCurrent(0)->previous);
    step(0.25f);  // half-way: 90 + (180 - 90) / 2
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 135, 1e-3);
    const float r = 20 * std::sqrt(0.5f);
    EXPECT_THAT(world("hand"), PointNear(Point(10 - r, r), 1e-3));
    // 0.25 + 0.3 = 0.55 s is past the 0.5 s mix, so the old entry is let go and the new pose
    // counts in full.
    step(0.3f);  // the mix is over
    EXPECT_FALSE(state.getCurrent(0)->previous);
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 180, 1e-3);
    // The old animation's end is reported before the new one's start. There is no completion line,
    // as neither animation reaches the end of its 1 s loop.
    EXPECT_EQ(heard, (std::vector<std::string>{"0:start hold0", "0:end hold0", "0:start hold90"}));
}

TEST_F(SkeletonPose, EventsAndCompletionsComeOncePerLoop) {
    state.setAnimation(0, data->findAnimation("blink"), true);
    for (int frame = 0; frame < 180; ++frame) step(1.0f / 60);  // three seconds
    // The event key at 0.5 is passed at about 0.5, 1.5 and 2.5 s, once in each of the three loops.
    EXPECT_EQ(count("0:event left blink"), 3);
    EXPECT_EQ(count("0:complete blink"), 2);  // the third loop ends on the next frame
    step(1.0f / 60);
    EXPECT_EQ(count("0:complete blink"), 3);
    EXPECT_EQ(count("0:start blink"), 1);
    // The attachment key at 0.75 empties the slot; the loop's start brings it back.
    state.update(0.8f);
    state.apply(*skeleton);
    EXPECT_EQ(skeleton->slots[0].attachment, nullptr);
}

TEST_F(SkeletonPose, QueuedEntriesStartAfterTheirDelayOnTheirOwnTracks) {
    state.setAnimation(0, data->findAnimation("hold0"), false);
    state.addAnimation(0, data->findAnimation("hold90"), true, 0);     // when hold0 ends (1 s)
    state.addAnimation(2, data->findAnimation("blink"), false, 0.5f);  // an empty track: waits 0.5 s
    step(0.4f);
    EXPECT_EQ(state.getCurrent(0)->animation->getName(), "hold0");
    EXPECT_EQ(count("2:event left blink"), 0);
    // 1.1 s in all: "hold0" ended at 1 s, leaving "hold90" at 0.1, and "blink" started at 0.5 s,
    // so it is at 0.6 and has passed its event key at 0.5.
    step(0.7f);
    EXPECT_EQ(state.getCurrent(0)->animation->getName(), "hold90");
    EXPECT_NEAR(state.getCurrent(0)->time, 0.1f, 1e-4);
    EXPECT_EQ(count("2:event left blink"), 1);  // blink at 0.6 of its time
    // `kMaxTracks` is the first index outside the range; the call answers null instead of adding a
    // track.
    EXPECT_EQ(state.setAnimation(AnimationState::kMaxTracks, data->findAnimation("blink"), false), nullptr);
    // Clearing reports an end for what is still playing, here a looping entry and a "blink" that
    // is only at 0.6 of its 1 s.
    state.clearTracks();
    EXPECT_EQ(count("0:end hold90"), 1);
    EXPECT_EQ(count("2:end blink"), 1);
}

TEST(SkeletonCurve, BezierEasesSymmetricallyAndSteppedHolds) {
    Curve ease;
    ease.type = Curve::kBezier;
    // The control points (0.25, 0) and (0.75, 1) mirror each other about the middle, so the values
    // at 0.2 and 0.8 must add up to 1, and the slow start keeps 0.2 below the straight line.
    ease.cx1 = 0.25f, ease.cy1 = 0, ease.cx2 = 0.75f, ease.cy2 = 1;
    EXPECT_NEAR(ease.apply(0), 0, 1e-5);
    EXPECT_NEAR(ease.apply(1), 1, 1e-5);
    EXPECT_NEAR(ease.apply(0.5f), 0.5f, 1e-4);
    EXPECT_LT(ease.apply(0.2f), 0.2f);
    EXPECT_NEAR(ease.apply(0.2f) + ease.apply(0.8f), 1, 1e-4);
    Curve stepped;
    stepped.type = Curve::kStepped;
    // A stepped curve gives 0 right up to the next key and jumps to 1 only on reaching it.
    EXPECT_EQ(stepped.apply(0.99f), 0);
    EXPECT_EQ(stepped.apply(1), 1);
}

TEST(RVSkeletonJson, RejectsUntrustworthyStructureAndSkipsWhatItCannotPlace) {
    auto atlas = Atlas::createFromText(kAtlas, "", nullptr, "atlas");
    struct Case {
        const char* text;
        bool read;
        const char* logged;
    };
    // Structural faults refuse the whole document: a missing or circular parent, a nameless bone,
    // a slot without its bone, a time of 7200 or a number too large to hold. The last row shows
    // what is tolerated: a repeated bone name, a bad colour, a line break between members, and
    // timelines for an unknown bone and slot still yield data.
    const Case cases[] = {
        {R"({"bones": [{"name": "a", "parent": "b"}]})", false, "missing parent bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})", false, "form a cycle"},
        {R"({"bones": [{"x": 1}]})", false, "bone without a name"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "zz"}]})", false,
         "without an existing bone"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 7200}]}}}}})",
         false, "outside 0 to 3600"},
        {R"({"bones": [{"name": "a", "x": 1e999}]})", false, "out of range"},
        {R"([1, 2])", false, "not a JSON object"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zz"}],)"
         "\r\n"
         R"("animations": {"x": {"bones": {"q": {}}, "slots": {"t": {}}}}})",
         true, "unknown slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each row, so a message logged by an earlier row cannot satisfy this
        // one's check.
        stage::test::LogCapture log;
        auto data = RVSkeletonJson(atlas.get()).readSkeletonData(c.text, "case");
        EXPECT_EQ(data != nullptr, c.read);
        EXPECT_TRUE(log.contains(c.logged));
    }
}

}  // namespace
