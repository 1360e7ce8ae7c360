/*
 * Turns the key frames of a layout's timeline into tracks and runs those tracks on their nodes.
 * Reading goes from an animation object to its node entries to their frames: each frame becomes a
 * timed, eased group of actions, and the groups of one entry are chained into a sequence carrying
 * the entry's tag. Playing, stopping and querying then work by that tag on the node, not by
 * remembering a running state. Nodes must already have their parents when the frames are read,
 * because target positions are computed at that moment from the parent's size and anchor.
 */
#include "framework/loading/RVJsonAnimation.h"

#include <algorithm>

#include "framework/loading/Json.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/RotateTo.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Spawn.h"
#include "stage/base/Log.h"
#include "stage/core/Node.h"

using stage::Action;
using stage::ActionInterval;
using stage::Node;

// ---------------------------------------------------------------- playing

void RVJsonAnimation::addTrack(Node* node, Action* action) {
    // Both are checked before either push, so nodes and actions keep the same length and one index
    // serves both.
    if (!node || !action) return;
    nodes.pushBack(node);
    actions.pushBack(action);
}

void RVJsonAnimation::playAnimation(bool stopAllFirst) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* node = nodes.at(i);
        Action* track = actions.at(i);
        if (stopAllFirst) {
            node->stopAllActions();
        } else {
            node->stopActionByTag(track->getTag());
            // Another action with the same tag may have been found first; the
            // track itself must not run twice at once.
            node->stopAction(track);
        }
        node->runAction(track);
    }
}

void RVJsonAnimation::stopAnimation() {
    // The match is by tag alone, so an action of another animation on the same node with the same
    // tag is stopped as well.
    for (size_t i = 0; i < nodes.size(); ++i) nodes.at(i)->stopActionByTag(actions.at(i)->getTag());
}

bool RVJsonAnimation::isAnimationPlaying() const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i)->getActionByTag(actions.at(i)->getTag())) return true;
    }
    return false;
}

// ---------------------------------------------------------------- reading

std::unique_ptr<RVJsonAnimation> RVJsonAnimation::readJsonAnimation(kp::Json* animation,
                                                                    const NodeLookup& lookup) {
    if (!animation) return nullptr;
    const char* name = kp::Json_getString(animation, "name", nullptr);
    kp::Json* entries = kp::Json_getItem(animation, "actionnodelist");
    // An absent list has size 0, so passing this test also proves that entries is not null for the
    // loop below.
    if (!name || kp::Json_getSize(entries) == 0) return nullptr;

    auto result = std::make_unique<RVJsonAnimation>();
    result->loop = kp::Json_getBool(animation, "loop", false);
    float unittime = kp::Json_getFloat(animation, "unittime", kDefaultUnitTime);
    float duration = 0;
    for (kp::Json* entry = entries->child; entry; entry = entry->next) {
        const char* nodeName = kp::Json_getString(entry, "name", nullptr);
        // An empty lookup is tested first because calling an empty std::function throws.
        Node* node = nodeName && lookup ? lookup(nodeName) : nullptr;
        if (!node) continue;
        // duration goes in by reference and each track can only raise it, so after the loop it
        // holds the longest end time. If no name resolves, the animation is still returned, with
        // no tracks and a duration of 0.
        if (Action* track = readJsonNodeAnimation(node, entry, result->loop, unittime, duration)) {
            result->addTrack(node, track);
        }
    }
    result->duration = duration;
    return result;
}

Action* RVJsonAnimation::readJsonNodeAnimation(Node* node, kp::Json* entry, bool loop, float unittime,
                                               float& duration) {
    kp::Json* frames = kp::Json_getItem(entry, "actionframelist");
    if (!node || kp::Json_getSize(frames) == 0) return nullptr;

    stage::Vector<stage::FiniteTimeAction*> steps;
    // The first step is measured from frame number 0. A first frame 0 therefore takes no time and
    // sets the starting pose, while a first frame 10 at 0.1 s per frame is a one-second move from
    // the node's current pose.
    int previous = 0;
    float endTime = 0;
    for (kp::Json* frame = frames->child; frame; frame = frame->next) {
        int id = kp::Json_getInt(frame, "frameid", 0);
        // In floating point: far-apart frame numbers must not overflow.
        float seconds = (static_cast<float>(id) - static_cast<float>(previous)) * unittime;
        if (seconds < 0) {
            // Frames out of order (or a negative unit time) would make a step
            // run backwards in time; it is reached at once instead.
            stage::log(stage::kLogDebug, "RVJsonAnimation", "frame %d comes after frame %d; reached at once",
                       id, previous);
            seconds = 0;
        }
        // A step that could not be made is left out of the sequence, but its seconds still count
        // in endTime.
        if (ActionInterval* step = readJsonNodeAnimationFrame(node, frame, seconds)) steps.pushBack(step);
        // With frames in order this is id x unittime.
        endTime += seconds;
        // previous also follows a frame that went backwards. Frames 0, 10, 5, 10 at 0.1 give steps
        // of 0, 1, 0 and 0.5 seconds, so endTime is 1.5 rather than 1.
        previous = id;
    }
    stage::Sequence* sequence = stage::Sequence::create(steps);
    if (!sequence) return nullptr;
    Action* track = sequence;
    // endTime was summed from the frames, so for a looping track the duration is that of one pass.
    if (loop) track = stage::RepeatForever::create(sequence);
    if (!track) return nullptr;
    duration = std::max(duration, endTime);
    track->setTag(kp::Json_getInt(entry, "ActionTag", 0));
    return track;
}

ActionInterval* RVJsonAnimation::readJsonNodeAnimationFrame(Node* node, kp::Json* frame, float seconds) {
    // Positions are relative to the parent's anchor point, as in the layout.
    stage::Point origin;
    // A parent of 200 x 100 with its anchor at (0.5, 0.5) gives the origin (100, 50); a frame at
    // (10, -20) then targets (110, 30). Without a parent the frame's numbers are used as they are.
    if (Node* parent = node ? node->getParent() : nullptr) {
        origin = stage::Point(parent->getContentSize().width * parent->getAnchorPoint().x,
                              parent->getContentSize().height * parent->getAnchorPoint().y);
    }
    stage::Point target(origin.x + kp::Json_getFloat(frame, "positionx", 0),
                        origin.y + kp::Json_getFloat(frame, "positiony", 0));
    // Clamped before the cast to a byte, where 300 would otherwise wrap to 44.
    int opacity = std::clamp(kp::Json_getInt(frame, "opacity", 255), 0, 255);
    // All four actions are made for every frame. A member the frame lacks means its default
    // (offset 0, rotation 0, scale 1, opacity 255) and not the value of the frame before, so a
    // frame must repeat whatever should stay unchanged.
    ActionInterval* group =
        stage::Spawn::create(stage::MoveTo::create(seconds, target),
                             stage::RotateTo::create(seconds, kp::Json_getFloat(frame, "rotation", 0)),
                             stage::ScaleTo::create(seconds, kp::Json_getFloat(frame, "scalex", 1),
                                                    kp::Json_getFloat(frame, "scaley", 1)),
                             stage::FadeTo::create(seconds, static_cast<uint8_t>(opacity)));
    if (!group) return nullptr;
    return easeForFrame(group, frame);
}

ActionInterval* RVJsonAnimation::easeForFrame(ActionInterval* inner, kp::Json* frame) {
    using namespace stage;
    // 0, an absent member and unlisted numbers fall to the default case, which returns the group
    // without easing.
    switch (kp::Json_getInt(frame, "tweenType", 0)) {
        case 1:
            return EaseSineIn::create(inner);
        case 2:
            return EaseSineOut::create(inner);
        case 3:
            return EaseSineInOut::create(inner);
        case 4:
            return EaseQuadraticIn::create(inner);
        case 5:
            return EaseQuadraticOut::create(inner);
        case 6:
            return EaseQuadraticInOut::create(inner);
        case 7:
            return EaseCubicIn::create(inner);
        case 8:
            return EaseCubicOut::create(inner);
        case 9:
            return EaseCubicInOut::create(inner);
        case 10:
            return EaseQuarticIn::create(inner);
        case 11:
            return EaseQuarticOut::create(inner);
        case 12:
            return EaseQuarticInOut::create(inner);
        case 13:
            return EaseQuinticIn::create(inner);
        case 14:
            return EaseQuinticOut::create(inner);
        case 15:
            return EaseQuinticInOut::create(inner);
        case 16:
            return EaseExponentialIn::create(inner);
        case 17:
            return EaseExponentialOut::create(inner);
        case 18:
            return EaseExponentialInOut::create(inner);
        case 19:
            return EaseCircularIn::create(inner);
        case 20:
            return EaseCircularOut::create(inner);
        case 21:
            return EaseCircularInOut::create(inner);
        case 22:
            return EaseElasticIn::create(inner);
        case 23:
            return EaseBackOut::create(inner);
        case 24:
            return EaseBackInOut::create(inner);
        case 25:
            return EaseBounceIn::create(inner);
        case 26:
            return EaseBounceOut::create(inner);
        case 27:
            return EaseBounceInOut::create(inner);
        case kTweenTypeBezier: {
            // The editor writes eight numbers; elements 2 to 5 (counted from
            // 0) are the curve's four control values, taken as they are.
            kp::Json* parameters = kp::Json_getItem(frame, "tweenParameter");
            // The exact count guarantees that indexes 2 to 5 exist, since the result of
            // Json_getItemAt is dereferenced below without a test. Any other shape plays the step
            // without easing.
            if (!parameters || parameters->type != kp::Json_Array || kp::Json_getSize(parameters) != 8)
                return inner;
            float p[4];
            for (int i = 0; i < 4; ++i) p[i] = kp::Json_getItemAt(parameters, i + 2)->valueFloat;
            return EaseBezier::create(inner, p[0], p[1], p[2], p[3]);
        }
        default:
            return inner;
    }
}
