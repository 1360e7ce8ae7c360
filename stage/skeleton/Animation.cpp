/*
 * Turns keyframes into a pose and a list of fired events for one moment in time. Animation::apply
 * first wraps or clamps the time, then runs its timelines in the order they were added, so a later
 * one acts on what earlier ones left. Each keyed timeline looks up the key in force with
 * keyBefore; curve timelines also ease towards the next key and blend the result into the skeleton
 * by alpha, while attachments switch outright. The timelines hold no playback state: the caller
 * supplies lastTime, and events fire from that interval.
 */
#include "stage/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "stage/skeleton/Skeleton.h"

namespace stage::skeleton {

namespace {

/// The index of the last key at or before `time`; -1 before the first.
template <typename Keys>
int keyBefore(const Keys& keys, float time) {
    // upper_bound finds the first key later than `time`, so the one before it is in force. With
    // keys at 0, 1 and 2, time 1 gives index 1; among keys of equal time the last one wins. The
    // keys must be sorted.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const auto& key) { return t < key.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// One coordinate of a cubic Bezier whose end points are fixed at 0 and 1, so the first term
// vanishes and the last has no factor.
float bezier(float s, float p1, float p2) {
    const float inverse = 1 - s;
    return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
}

/// An angle difference brought into [-180, 180], so a mix turns the short way.
float shortestTurn(float degrees) {
    // fmod keeps the sign and leaves a value within one turn, so a single correction is enough:
    // 350 becomes -10 and -270 becomes 90.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

}  // namespace

float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case kLinear:
            return t;
        case kStepped:
            return t >= 1 ? 1 : 0;
        case kBezier: {
            // x(s) rises from 0 to 1 (the control points' x lie in [0, 1]); find s for x = t.
            float low = 0, high = 1, s = t;
            // Bisection halves the interval 24 times, to about 6e-8, which is near float
            // precision. It relies on x(s) never falling.
            for (int i = 0; i < 24; ++i) {
                s = (low + high) / 2;
                if (bezier(s, cx1, cx2) < t) {
                    low = s;
                } else {
                    high = s;
                }
            }
            return bezier(s, cy1, cy2);
        }
    }
    return t;
}

// ---------------------------------------------------------------- curve timelines

void CurveTimeline::valuesAt(float time, float* out, int count) const {
    // Callers must have checked that there are keys and that `time` is not before the first;
    // otherwise the index would be -1.
    const int i = keyBefore(keys_, time);
    const Key& key = keys_[static_cast<size_t>(i)];
    // Past the last key its values are held.
    if (static_cast<size_t>(i) + 1 >= keys_.size()) {
        for (int k = 0; k < count; ++k) out[k] = key.values[k];
        return;
    }
    const Key& next = keys_[static_cast<size_t>(i) + 1];
    const float span = next.time - key.time;
    // Keys at 1 s (value 10) and 3 s (value 30) give a fraction of 0.25 at 1.5 s, so a linear
    // curve yields 15. The span test avoids a division by zero.
    const float eased = span > 0 ? key.curve.apply((time - key.time) / span) : 1.0f;
    for (int k = 0; k < count; ++k) out[k] = key.values[k] + (next.values[k] - key.values[k]) * eased;
}

void CurveTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*,
                          float alpha) const {
    if (keys_.empty() || time < keys_.front().time) return;
    float v[4];
    if (kind_ == kColor) {
        Slot& slot = skeleton.slots[static_cast<size_t>(target_)];
        valuesAt(time, v, 4);
        // Colour keys are absolute, unlike the bone keys, which build on the set-up pose in
        // `data`.
        slot.r += (v[0] - slot.r) * alpha;
        slot.g += (v[1] - slot.g) * alpha;
        slot.b += (v[2] - slot.b) * alpha;
        slot.a += (v[3] - slot.a) * alpha;
        return;
    }
    Bone& bone = skeleton.bones[static_cast<size_t>(target_)];
    const BoneData& data = *bone.data;
    switch (kind_) {
        case kRotate:
            valuesAt(time, v, 1);
            if (alpha >= 1) {
                bone.rotation = data.rotation + v[0];
            } else {
                // From 170 degrees towards -170 the difference of -340 becomes 20, so alpha 0.5
                // gives 180 rather than swinging back through 0.
                bone.rotation += shortestTurn(data.rotation + v[0] - bone.rotation) * alpha;
            }
            break;
        case kTranslate:
            valuesAt(time, v, 2);
            bone.x += (data.x + v[0] - bone.x) * alpha;
            bone.y += (data.y + v[1] - bone.y) * alpha;
            break;
        case kScale:
            valuesAt(time, v, 2);
            // The key is a factor on the set-up scale: 2 with a key of 1.5 aims for 3, and a key
            // of 1 aims for the set-up scale itself.
            bone.scaleX += (data.scaleX * v[0] - bone.scaleX) * alpha;
            bone.scaleY += (data.scaleY * v[1] - bone.scaleY) * alpha;
            break;
        case kColor:
            break;
    }
}

// ---------------------------------------------------------------- attachments and events

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*,
                               float) const {
    if (keys_.empty() || time < keys_.front().time) return;
    const Key& key = keys_[static_cast<size_t>(keyBefore(keys_, time))];
    Slot& slot = skeleton.slots[static_cast<size_t>(slot_)];
    slot.attachment = key.name.empty() ? nullptr : skeleton.getAttachment(slot_, key.name);
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<const Event*>* fired,
                          float) const {
    if (fired == nullptr) return;
    for (const Event& event : events_) {
        // The interval excludes lastTime so that an event is not repeated by the next application.
        // The pointers refer into events_ and stay valid only while that vector is unchanged.
        if (event.time > lastTime && event.time <= time) fired->push_back(&event);
    }
}

// ---------------------------------------------------------------- animation

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                      std::vector<const Event*>* fired, float alpha) const {
    if (loop && duration_ > 0) {
        // A negative lastTime marks the first application and is kept negative, so an event at
        // time 0 can fire.
        const float lastLoop = lastTime < 0 ? -1 : std::floor(lastTime / duration_);
        const float loopNow = std::floor(time / duration_);
        time = std::fmod(time, duration_);
        if (lastTime >= 0) lastTime = std::fmod(lastTime, duration_);
        if (fired != nullptr && lastTime >= 0 && loopNow > lastLoop) {
            // The loop ended since last time: the rest of the old loop, then the new loop's start.
            for (const auto& timeline : timelines_) timeline->apply(skeleton, lastTime, duration_, fired, 0);
            lastTime = -1;
        }
    } else {
        // Once both times are clamped to the duration the event interval is empty, so a finished
        // animation holds its pose without firing again. A looping animation of zero duration also
        // comes here, which avoids dividing by zero.
        time = std::min(time, duration_);
        lastTime = std::min(lastTime, duration_);
    }
    for (const auto& timeline : timelines_) timeline->apply(skeleton, lastTime, time, fired, alpha);
}

}  // namespace stage::skeleton
