// RVJsonAnimation: one timeline animation of a layout file, kept ready to
// play. Each animated node has one track, an action sequence of key-frame
// steps (move, rotate, scale and fade run together under the step's easing)
// tagged with the node entry's action tag; the tag is how a running track is
// found, stopped and queried. The animation is a plain object owned by the
// layout layer that read it (through RVJsonAnimationMap); it retains its
// nodes and its tracks, so a node taken out of the layout stays safe to play
// on. The reading functions resolve node names through a lookup the layout
// loader supplies. Main (GL) thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "stage/actions/Action.h"
#include "stage/base/Vector.h"
#include "stage/core/Node.h"

namespace kp {
struct Json;
}  // namespace kp

namespace stage {
class ActionInterval;
}  // namespace stage

class RVJsonAnimation {
public:
    /// Finds a registered node by its layout name; null when none.
    using NodeLookup = std::function<stage::Node*(const char* name)>;
    /// Seconds per frame number when "unittime" is absent.
    static constexpr float kDefaultUnitTime = 0.1f;
    /// "tweenType" of the cubic Bezier easing, which takes eight parameters.
    static constexpr int kTweenTypeBezier = -1;

    RVJsonAnimation() = default;
    /// Releases the nodes and the tracks (a running track keeps running).
    ~RVJsonAnimation() = default;
    RVJsonAnimation(const RVJsonAnimation&) = delete;
    RVJsonAnimation& operator=(const RVJsonAnimation&) = delete;

    /// Runs every track on its node, in order: with `stopAllFirst` the node's
    /// actions are all stopped first, otherwise only its action with the track's tag.
    void playAnimation(bool stopAllFirst);
    /// Stops the action with the track's tag on each node.
    void stopAnimation();
    /// True while any node runs an action with its track's tag.
    bool isAnimationPlaying() const;

    /// Appends a track; both are retained. Null arguments are ignored.
    void addTrack(stage::Node* node, stage::Action* action);
    size_t getTrackCount() const { return nodes.size(); }
    stage::Node* getTrackNode(size_t i) const { return nodes.at(i); }
    stage::Action* getTrackAction(size_t i) const { return actions.at(i); }

    /// The end time of the longest track, in seconds.
    float getDuration() const { return duration; }
    void setDuration(float seconds) { duration = seconds; }
    bool isLoop() const { return loop; }
    void setLoop(bool on) { loop = on; }

    // ---- Reading.
    /// An animation object of "actionlist": null without "name" or without a
    /// non-empty "actionnodelist". Node entries whose name does not resolve,
    /// and entries without frames, are left out.
    static std::unique_ptr<RVJsonAnimation> readJsonAnimation(kp::Json* animation, const NodeLookup& lookup);
    /// The track of one node entry (autoreleased, tagged "ActionTag", repeated
    /// forever with `loop`), or null without frames; `duration` grows to the
    /// track's end time.
    static stage::Action* readJsonNodeAnimation(stage::Node* node, kp::Json* entry, bool loop, float unittime,
                                                float& duration);
    /// One step of `seconds` towards a key frame (autoreleased): move, rotate,
    /// scale and fade together, under the frame's easing.
    static stage::ActionInterval* readJsonNodeAnimationFrame(stage::Node* node, kp::Json* frame,
                                                             float seconds);
    /// `inner` under the easing of a frame's "tweenType" (and "tweenParameter" for -1).
    static stage::ActionInterval* easeForFrame(stage::ActionInterval* inner, kp::Json* frame);

private:
    stage::Vector<stage::Node*> nodes;      // retained
    stage::Vector<stage::Action*> actions;  // retained, parallel to nodes
    float duration = 0;
    bool loop = false;
};
