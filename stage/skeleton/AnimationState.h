// Plays animations on a skeleton: numbered tracks, each with a current entry
// and a queue behind it, applied in track order so higher tracks pose over
// lower ones. Setting an animation replaces the track's entry, mixing from
// the old one over the duration set for that pair; queued entries start
// after a delay measured from the start of the entry before them (a delay of
// 0 or less: when that entry's animation ends, less the delay). The listener
// hears start, end (replaced or cleared), complete (each loop, or the end of
// a non-looping play) and the animations' events, on the thread that calls
// update and apply, after the tracks have been brought up to date (so it may
// set or clear animations itself). The animations are not owned and must
// outlive the state.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace stage::skeleton {

class Animation;
class Skeleton;
struct Event;

/// Mix durations between ordered pairs of animations.
class AnimationStateData {
public:
    void setMix(const Animation* from, const Animation* to, float seconds);
    /// The pair's duration, else the default.
    float getMix(const Animation* from, const Animation* to) const;
    float defaultMix = 0;
    size_t getMixCount() const { return mixes_.size(); }

private:
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

struct TrackEntry {
    int trackIndex = 0;
    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;      ///< seconds after the previous entry's start (queued entries)
    float time = 0;       ///< seconds played
    float lastTime = -1;  ///< the time of the previous application; -1 before the first
    float timeScale = 1;
    float mixTime = 0;  ///< seconds since the mix from `previous` began
    float mixDuration = 0;
    std::unique_ptr<TrackEntry> previous;  ///< mixed out (owned)
    std::unique_ptr<TrackEntry> next;      ///< queued (owned)
};

enum class EventType { kStart, kEnd, kComplete, kEvent };

class AnimationState {
public:
    /// (track, type, the entry's animation, the event for kEvent else null,
    /// completed loops for kComplete).
    using Listener = std::function<void(int track, EventType type, const Animation* animation,
                                        const Event* event, int loopCount)>;
    /// Tracks beyond this are refused (logged).
    static constexpr int kMaxTracks = 64;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    AnimationStateData& getData() { return data_; }
    void setListener(Listener listener) { listener_ = std::move(listener); }

    /// Advances every track by `seconds`, starts queued entries that are due and ends finished mixes.
    void update(float seconds);
    /// Poses the skeleton from every track and reports events and completions.
    void apply(Skeleton& skeleton);

    /// Replaces what plays on the track; null for a null animation or a bad track.
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    /// Queues behind the track's last entry (plays at once on an empty track).
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    /// The current entry, or null.
    TrackEntry* getCurrent(int track) const;
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }
    float timeScale = 1;

private:
    bool isTrackValid(int track) const;
    void setCurrent(int track, std::unique_ptr<TrackEntry> entry);
    void notify(int track, EventType type, const Animation* animation, const Event* event, int loopCount);
    /// Delivers the queued notifications once the tracks are consistent; a
    /// listener that changes the tracks queues more, delivered in the same loop.
    void deliver();

    AnimationStateData data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    Listener listener_;
    struct Notification {
        int track;
        EventType type;
        const Animation* animation;
        const Event* event;
        int loopCount;
    };
    std::vector<Notification> pending_;
    bool delivering_ = false;
};

}  // namespace stage::skeleton
