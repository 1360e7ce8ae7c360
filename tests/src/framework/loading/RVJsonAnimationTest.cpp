// Timeline animations on the manual clock: step durations from frame numbers,
// the longest track, the easing of each "tweenType", skipped entries, name
// order for the "all" operations, and what playing does to other actions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>

#include "framework/loading/Json.h"
#include "framework/loading/RVJsonAnimation.h"
#include "framework/loading/RVJsonAnimationMap.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/MoveBy.h"
#include "stage/actions/Spawn.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"
#include "stage/services/FileUtils.h"
#include "support/DirectorFixture.h"
#include "support/Matchers.h"

namespace {

using stage::Node;
using stage::Point;
using stage::test::PointNear;
using stage::test::RectNear;

/// A parsed JSON text, freed with the object.
class Doc {
public:
    // A text that does not parse leaves root_ null, and get() then returns null.
    explicit Doc(const char* text) : root_(kp::Json_create(text)) {}
    ~Doc() { kp::Json_dispose(root_); }
    // A copy would dispose of the same tree a second time.
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
    // The tree stays owned by the Doc, so the pointer must not be used after it.
    kp::Json* get() const { return root_; }

private:
    kp::Json* root_;
};

/// A 200 x 100 parent anchored at its centre (so positions are relative to
/// (100, 50)) holding the registered nodes "a", "b" and "c"; the fixture's
/// timeline file read into a map.
class RVJsonAnimationTest : public stage::test::DirectorFixture {
protected:
    // Builds the nodes before reading the timeline, because tracks are bound to their nodes while
    // the file is read. A name missing from the registry at that point gets no track.
    void SetUp() override {
        DirectorFixture::SetUp();
        stage::Scene* scene = runEmptyScene();
        parent = stage::Layer::create();
        parent->setContentSize(stage::Size(200, 100));
        parent->setAnchorPoint(Point(0.5f, 0.5f));
        scene->addChild(parent);
        a = Node::create();
        b = Node::create();
        c = Node::create();
        parent->addChild(a);
        parent->addChild(b);
        parent->addChild(c);
        registry = {{"a", a}, {"b", b}, {"c", c}};

        char* text = kp::_Util_readFile(VARNELLE_TEST_DATA_DIR "/fixtures/animations/timeline.json", nullptr);
        ASSERT_NE(text, nullptr);
        kp::Json* root = kp::Json_create(text);
        // The text can go as soon as the tree exists, since the tree does not point into it.
        kp::_free(text);
        ASSERT_NE(root, nullptr);
        animations.readAllJsonAnimation(kp::Json_getItem(root, "animation"), lookup());
        // The tree is freed before any test plays an animation, so the animations may keep nothing
        // that points into it.
        kp::Json_dispose(root);
        // Releases the temporary objects made while reading. What is left must be held by the map
        // or the scene, which the reference count test relies on.
        stage::AutoreleasePool::getInstance()->drain();
    }

    RVJsonAnimation::NodeLookup lookup() {
        // The lambda captures the fixture and looks in the registry at the time of the call. Null
        // is the answer for an unknown name. The name itself must not be null, as it is converted
        // to a std::string.
        return [this](const char* name) -> Node* {
            auto it = registry.find(name);
            return it == registry.end() ? nullptr : it->second;
        };
    }

    /// Steps whole seconds of frames.
    void stepSeconds(float seconds) { stepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    stage::Layer* parent = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
    // Holds plain pointers and no references; the nodes live through their parent.
    std::map<std::string, Node*> registry;
    RVJsonAnimationMap animations;
};

TEST_F(RVJsonAnimationTest, FrameNumbersTimesUnitTimeGiveTheStepsAndTheDuration) {
    // Frames 0, 10 and 30 at 0.1 s: steps of 0, 1 and 2 seconds.
    EXPECT_FLOAT_EQ(animations.getAnimationDuration("steps"), 3.0f);
    // Far from each keyed position, so reaching the first frame without delay is visible.
    a->setPosition(Point(-500, -500));
    animations.playAnimation("steps", true);
    // One millisecond finishes the step of zero length and begins the next. That one covers 100
    // units in 1 s, so the node is already 0.1 off, within the tolerance of 0.15.
    stepMicros(1000);  // the first frame is reached at once
    EXPECT_THAT(a->getPosition(), PointNear(Point(100, 50), 0.15f));
    stepSeconds(0.5f);
    EXPECT_THAT(a->getPosition(), PointNear(Point(150, 50), 0.2f));
    stepSeconds(1.5f);  // 2 s in: half of the 2 s step
    // All properties are halfway here: y between 50 and 100, rotation between 0 and 90, scale
    // between 1 and 2.
    EXPECT_THAT(a->getPosition(), PointNear(Point(200, 75), 0.2f));
    EXPECT_NEAR(a->getRotation(), 45, 0.2f);
    EXPECT_NEAR(a->getScaleX(), 1.5f, 0.01f);
    EXPECT_TRUE(animations.isAnimationPlaying("steps"));
    // Brings the total to 3.1 s, past the end at 3 s, so the final values can be compared closely.
    stepSeconds(1.1f);
    EXPECT_THAT(a->getPosition(), PointNear(Point(200, 100), 1e-3f));
    EXPECT_FLOAT_EQ(a->getRotation(), 90);
    EXPECT_FLOAT_EQ(a->getScaleX(), 2);
    EXPECT_FLOAT_EQ(a->getScaleY(), 0.5f);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_FALSE(animations.isAnimationPlaying("steps"));

    // A track plays again from the start; a frame without keys goes to the defaults.
    animations.playAnimation("steps", true);
    stepMicros(1000);
    EXPECT_THAT(a->getPosition(), PointNear(Point(100, 50), 0.15f));
    // The first pass ended with opacity 0 and rotation 90, so 255 and 0 show that the first frame
    // sets these again and does not leave them as they were.
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_FLOAT_EQ(a->getRotation(), 0);
}

TEST_F(RVJsonAnimationTest, UnregisteredNodesAreSkippedAndTheLongestTrackIsTheDuration) {
    RVJsonAnimation* longest = animations.getAnimation("longest");
    ASSERT_NE(longest, nullptr);
    // "ghost" (20 frames, 10 s) is not registered: a (2 s) and b (5 s) remain.
    ASSERT_EQ(longest->getTrackCount(), 2u);
    // Tracks keep the order of the nodes that were found, without a gap for the skipped one.
    EXPECT_EQ(longest->getTrackNode(0), a);
    EXPECT_EQ(longest->getTrackNode(1), b);
    // The tag is how a running track is found on its node, as the getActionByTag calls below do.
    EXPECT_EQ(longest->getTrackAction(0)->getTag(), 1);
    EXPECT_EQ(longest->getTrackAction(1)->getTag(), 3);
    // The skipped node's 10 s do not count towards the duration.
    EXPECT_FLOAT_EQ(animations.getAnimationDuration("longest"), 5.0f);

    animations.playAnimation("longest", true);
    stepSeconds(3);
    // After 3 s the 2 s track has left its node while the 5 s one still runs. The animation counts
    // as playing as long as one of its tracks does.
    EXPECT_EQ(a->getActionByTag(1), nullptr);
    EXPECT_NE(b->getActionByTag(3), nullptr);
    EXPECT_TRUE(animations.isAnimationPlaying("longest"));
    stepSeconds(2.1f);
    EXPECT_FALSE(animations.isAnimationPlaying("longest"));

    // An animation whose nodes are all unknown exists with no tracks.
    ASSERT_NE(animations.getAnimation("onlyGhosts"), nullptr);
    EXPECT_EQ(animations.getAnimation("onlyGhosts")->getTrackCount(), 0u);
}

// Separates animations that are dropped while reading from those that are kept without tracks, and
// covers what unknown names answer.
TEST_F(RVJsonAnimationTest, IncompleteAnimationsAreLeftOutAndLaterNamesReplaceEarlierOnes) {
    EXPECT_EQ(animations.getAnimation("noNodes"), nullptr);
    EXPECT_EQ(animations.getAnimation(""), nullptr);  // the one without a name
    // Kept with no tracks, unlike "noNodes", which is not in the map at all.
    EXPECT_EQ(animations.getAnimation("emptyTrack")->getTrackCount(), 0u);
    EXPECT_FLOAT_EQ(animations.getAnimationDuration("dup"), 2.0f);
    // "dup" counts once, since its later entry took the place of the earlier one.
    EXPECT_EQ(animations.size(), 8u);

    // Unknown names do nothing and answer false or 0.
    animations.playAnimation("nothing", true);
    animations.stopAnimation("nothing");
    EXPECT_FALSE(animations.isAnimationPlaying("nothing"));
    EXPECT_FALSE(animations.isAnimationLoop("nothing"));
    EXPECT_FLOAT_EQ(animations.getAnimationDuration("nothing"), 0.0f);

    // A layout without "actionlist" has no animations.
    RVJsonAnimationMap none;
    Doc empty("{\"animation\": {}}");
    // An object without the list and a null object are both read as no animations, so a caller
    // need not check before reading.
    none.readAllJsonAnimation(kp::Json_getItem(empty.get(), "animation"), lookup());
    none.readAllJsonAnimation(nullptr, lookup());
    EXPECT_EQ(none.size(), 0u);
}

TEST_F(RVJsonAnimationTest, LoopingAnimationPlaysUntilStopped) {
    EXPECT_TRUE(animations.isAnimationLoop("looping"));
    EXPECT_FALSE(animations.isAnimationLoop("steps"));
    EXPECT_FLOAT_EQ(animations.getAnimationDuration("looping"), 0.5f);
    animations.playAnimation("looping", true);
    stepSeconds(0.25f);  // halfway through the 0.5 s pass
    // One pass moves x from 100 to 110, so 105 is the middle.
    EXPECT_NEAR(b->getPositionX(), 105, 0.5f);
    // 10 s are 20 passes of 0.5 s, which leaves the phase as it was. Drift between passes would
    // show up here.
    stepSeconds(10);  // twenty passes later, halfway again
    EXPECT_TRUE(animations.isAnimationPlaying("looping"));
    EXPECT_NEAR(b->getPositionX(), 105, 0.5f);
    animations.stopAnimation("looping");
    EXPECT_FALSE(animations.isAnimationPlaying("looping"));
    // Stopping takes the action off the node; a loop that was merely marked as stopped would still
    // be counted.
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

// Each pass puts an unrelated action and a track of another animation on the node, then plays
// "steps" with one setting of the flag.
TEST_F(RVJsonAnimationTest, StopAllFirstDecidesWhetherOtherActionsOfTheNodeSurvive) {
    for (bool stopAllFirst : {false, true}) {
        SCOPED_TRACE(stopAllFirst ? "stopAllFirst" : "keep others");
        // Clears what the previous pass left running, so both passes start from a bare node.
        a->stopAllActions();
        // Lasts 10 s, so it cannot end by itself during the test, and its tag differs from the
        // track tags 1 and 7.
        auto* unrelated = stage::MoveBy::create(10, Point(0, 10));
        unrelated->setTag(42);
        a->runAction(unrelated);
        animations.playAnimation("longest", false);  // a's track has tag 1
        animations.playAnimation("steps", stopAllFirst);
        // Without the flag both earlier actions survive; with it both are gone and only the track
        // with tag 7 runs.
        EXPECT_EQ(a->getActionByTag(42) != nullptr, !stopAllFirst);
        EXPECT_EQ(a->getActionByTag(1) != nullptr, !stopAllFirst);
        EXPECT_NE(a->getActionByTag(7), nullptr);
        // Playing again without stopAllFirst restarts the track, not a second copy.
        animations.playAnimation("steps", false);
        // The three are tags 42, 1 and 7. A second copy of the "steps" track would make four.
        EXPECT_EQ(a->getNumberOfRunningActions(), stopAllFirst ? 1u : 3u);
        stepFrames(1);
    }
}

TEST_F(RVJsonAnimationTest, AllOperationsGoInNameOrder) {
    // "order-b" comes first in the file; in name order "order-a" plays first
    // and "order-b" (same node and tag) replaces it.
    animations.playAllAnimation(false);
    stepSeconds(2.5f);
    // Matches the end of "order-b", 20 to the right of the centre at 100. Playing in file order
    // would have left "order-a" in charge of the node.
    EXPECT_NEAR(c->getPositionX(), 100 + 20, 1e-3f);
    animations.playAllAnimation(true);
    EXPECT_TRUE(animations.isAnimationPlaying("looping"));
    animations.stopAllAnimation();
    // These names include the looping animation, which would never end without the stop.
    for (const char* name : {"steps", "longest", "looping", "order-a", "order-b", "dup"}) {
        EXPECT_FALSE(animations.isAnimationPlaying(name)) << name;
    }
}

TEST_F(RVJsonAnimationTest, TracksKeepTheirNodesAlive) {
    // Keeps the node valid after the animations let go of it, so its count can still be read at
    // the end.
    stage::RefPtr<Node> watch(b);
    parent->removeChild(b, true);
    // Holds no references, so clearing it changes no count; it only ensures that the node is no
    // longer reachable by name.
    registry.clear();
    // Drops releases still pending in the pool, which would otherwise raise the count.
    stage::AutoreleasePool::getInstance()->drain();
    // A lower bound, because several animations have a track for this node.
    EXPECT_GE(b->getReferenceCount(), 2u);  // the animations' tracks and `watch`
    animations.playAnimation("looping", true);
    stepFrames(2);
    EXPECT_TRUE(animations.isAnimationPlaying("looping"));
    animations.clear();
    // "looping" was still playing when the map was cleared, so neither its tracks nor the running
    // action may hold the node any longer.
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

struct EasingCase {
    const char* frame;
    const std::type_info* type;  // null: the step itself, linear
};

// Compares exact dynamic types through typeid, so a related or base easing class would not pass.
TEST(RVJsonAnimationEasing, TweenTypeChoosesTheEngineEasing) {
    using namespace stage;
    // Values from 1 to 27 pick an easing and -1 picks the bezier curve, which needs exactly eight
    // parameters: lists of seven or nine fall back to the plain step. So do 0, a missing type and
    // numbers outside the table.
    const EasingCase cases[] = {
        {R"({"tweenType": 0})", nullptr},
        {R"({})", nullptr},
        {R"({"tweenType": 1})", &typeid(EaseSineIn)},
        {R"({"tweenType": 2})", &typeid(EaseSineOut)},
        {R"({"tweenType": 3})", &typeid(EaseSineInOut)},
        {R"({"tweenType": 4})", &typeid(EaseQuadraticIn)},
        {R"({"tweenType": 5})", &typeid(EaseQuadraticOut)},
        {R"({"tweenType": 6})", &typeid(EaseQuadraticInOut)},
        {R"({"tweenType": 7})", &typeid(EaseCubicIn)},
        {R"({"tweenType": 8})", &typeid(EaseCubicOut)},
        {R"({"tweenType": 9})", &typeid(EaseCubicInOut)},
        {R"({"tweenType": 10})", &typeid(EaseQuarticIn)},
        {R"({"tweenType": 11})", &typeid(EaseQuarticOut)},
        {R"({"tweenType": 12})", &typeid(EaseQuarticInOut)},
        {R"({"tweenType": 13})", &typeid(EaseQuinticIn)},
        {R"({"tweenType": 14})", &typeid(EaseQuinticOut)},
        {R"({"tweenType": 15})", &typeid(EaseQuinticInOut)},
        {R"({"tweenType": 16})", &typeid(EaseExponentialIn)},
        {R"({"tweenType": 17})", &typeid(EaseExponentialOut)},
        {R"({"tweenType": 18})", &typeid(EaseExponentialInOut)},
        {R"({"tweenType": 19})", &typeid(EaseCircularIn)},
        {R"({"tweenType": 20})", &typeid(EaseCircularOut)},
        {R"({"tweenType": 21})", &typeid(EaseCircularInOut)},
        {R"({"tweenType": 22})", &typeid(EaseElasticIn)},
        {R"({"tweenType": 23})", &typeid(EaseBackOut)},
        {R"({"tweenType": 24})", &typeid(EaseBackInOut)},
        {R"({"tweenType": 25})", &typeid(EaseBounceIn)},
        {R"({"tweenType": 26})", &typeid(EaseBounceOut)},
        {R"({"tweenType": 27})", &typeid(EaseBounceInOut)},
        {R"({"tweenType": 28})", nullptr},
        {R"({"tweenType": -2})", nullptr},
        {R"({"tweenType": -1, "tweenParameter": [0, 0, 0.1, 0.2, 0.8, 1.1, 1, 1]})", &typeid(EaseBezier)},
        {R"({"tweenType": -1, "tweenParameter": [0, 0, 0.1, 0.2, 0.8, 1.1, 1]})", nullptr},
        {R"({"tweenType": -1, "tweenParameter": [0, 0, 0.1, 0.2, 0.8, 1.1, 1, 1, 1]})", nullptr},
        {R"({"tweenType": -1})", nullptr},
    };
    for (const EasingCase& c : cases) {
        SCOPED_TRACE(c.frame);
        Doc frame(c.frame);
        ASSERT_NE(frame.get(), nullptr);
        // The step is built with a null node, so choosing the easing must not depend on having
        // one.
        ActionInterval* step = RVJsonAnimation::readJsonNodeAnimationFrame(nullptr, frame.get(), 1.0f);
        ASSERT_NE(step, nullptr);
        if (!c.type) {
            // A linear step is the bare Spawn, without a wrapper.
            EXPECT_EQ(typeid(*step), typeid(Spawn));
        } else {
            EXPECT_EQ(typeid(*step), *c.type);
            // An easing wraps the same kind of Spawn, so it changes the timing and not what is
            // animated.
            const ActionInterval* inner = static_cast<ActionEase*>(step)->getInnerAction();
            EXPECT_EQ(typeid(*inner), typeid(Spawn));
        }
    }
    // The steps are autoreleased, and these tests run without the fixture, so they empty the pool
    // themselves.
    AutoreleasePool::getInstance()->drain();
}

TEST(RVJsonAnimationEasing, BezierTakesParametersTwoToFive) {
    // The outer values of 9 would bend the curve visibly if they were used. The indices count from
    // zero, so 2 to 5 hold 0, 0.1, 0.7 and 1.
    Doc frame(R"({"tweenType": -1, "tweenParameter": [9, 9, 0, 0.1, 0.7, 1, 9, 9]})");
    auto* ease = dynamic_cast<stage::EaseBezier*>(
        RVJsonAnimation::readJsonNodeAnimationFrame(nullptr, frame.get(), 1.0f));
    ASSERT_NE(ease, nullptr);
    // Checks both ends and two points between them against the plain bezier function with those
    // four values.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        EXPECT_NEAR(ease->easeTime(t), stage::easing::bezier(t, 0, 0.1f, 0.7f, 1), 1e-6f) << t;
    }
    stage::AutoreleasePool::getInstance()->drain();
}

TEST(RVJsonAnimationReading, FramesOutOfOrderAreReachedAtOnce) {
    // The first key is at frame 10 and not at 0, so its step takes 10 * 0.1 = 1 s. The second key
    // lies before it and must not shorten the track.
    Doc entry(R"({"ActionTag": 4, "actionframelist": [{"frameid": 10}, {"frameid": 5}]})");
    Node* node = Node::create();
    // Passed by reference and raised to the track's end time when that is later. It starts above
    // zero because the reader must take the larger value, not add: the result is 1, not 1.25.
    float duration = 0.25f;
    stage::Action* track = RVJsonAnimation::readJsonNodeAnimation(node, entry.get(), false, 0.1f, duration);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getTag(), 4);
    auto* sequence = dynamic_cast<stage::ActionInterval*>(track);
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.0f);  // 1 s, then 0 instead of -0.5 s
    EXPECT_FLOAT_EQ(duration, 1.0f);                 // the largest end time so far
    stage::AutoreleasePool::getInstance()->drain();
}

}  // namespace
