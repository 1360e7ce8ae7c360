// A skeleton animation: timelines of keyframes that pose bones (rotate,
// translate, scale), change slots (attachment, colour) and fire events, over
// a duration in seconds. Between two keys a timeline eases along the curve of
// the earlier key: linear, stepped (hold, then jump), or a cubic Bezier from
// (0, 0) to (1, 1) through two control points. Values are relative to the
// set-up pose: angles add to it, translations add, scales multiply. Applying
// with alpha below 1 moves the pose that part of the way (mixing). Read-only
// once made; any thread may read it, posing is the caller's.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace stage::skeleton {

class Skeleton;
struct EventData;

/// One fired event: its data's name and defaults, overridden by the key.
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// The ease from one key to the next.
struct Curve {
    enum Type { kLinear, kStepped, kBezier };
    Type type = kLinear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    /// The eased fraction for a linear fraction t in [0, 1].
    float apply(float t) const;
};

class Timeline {
public:
    virtual ~Timeline() = default;
    /// Poses the skeleton for `time`; `lastTime` is the time of the previous
    /// application (events fire in (lastTime, time]). `fired` may be null.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* fired,
                       float alpha) const = 0;
    /// The time of the last key.
    virtual float getDuration() const = 0;
};

/// Keys with one or two values each.
class CurveTimeline : public Timeline {
public:
    struct Key {
        float time = 0;
        float values[4] = {0, 0, 0, 0};
        Curve curve;
    };
    enum Kind { kRotate, kTranslate, kScale, kColor };

    CurveTimeline(Kind kind, int target) : kind_(kind), target_(target) {}
    /// Keys must come in time order.
    void addKey(const Key& key) { keys_.push_back(key); }
    size_t getKeyCount() const { return keys_.size(); }
    Kind getKind() const { return kind_; }
    int getTarget() const { return target_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* fired,
               float alpha) const override;
    float getDuration() const override { return keys_.empty() ? 0 : keys_.back().time; }

private:
    /// The values at `time`, `count` of them.
    void valuesAt(float time, float* out, int count) const;

    Kind kind_;
    int target_;  ///< bone index, or slot index for colour
    std::vector<Key> keys_;
};

/// Switches a slot's attachment at each key (an empty name: none).
class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slot) : slot_(slot) {}
    void addKey(float time, std::string attachmentName) {
        keys_.push_back({time, std::move(attachmentName)});
    }
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* fired,
               float alpha) const override;
    float getDuration() const override { return keys_.empty() ? 0 : keys_.back().time; }

private:
    struct Key {
        float time;
        std::string name;
    };
    int slot_;
    std::vector<Key> keys_;
};

class EventTimeline : public Timeline {
public:
    void addEvent(Event event) { events_.push_back(std::move(event)); }
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* fired,
               float alpha) const override;
    float getDuration() const override { return events_.empty() ? 0 : events_.back().time; }

private:
    std::vector<Event> events_;  // in time order
};

class Animation {
public:
    Animation(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}
    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }
    void addTimeline(std::unique_ptr<Timeline> timeline) { timelines_.push_back(std::move(timeline)); }
    size_t getTimelineCount() const { return timelines_.size(); }

    /// Poses the skeleton at `time` (wrapped into the duration when looping);
    /// events between `lastTime` and `time` are appended to `fired`, those of
    /// the loop's end and of its start when the time wrapped.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* fired,
               float alpha) const;

private:
    std::string name_;
    float duration_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
};

}  // namespace stage::skeleton
