/*
 * Runs animations on numbered tracks and reports their progress to a listener. The caller advances
 * time with update and then poses a skeleton with apply; starting, queueing and clearing may
 * happen in between. Each track owns its current entry, which in turn owns the entry it is mixing
 * out of and the queue behind it, and setCurrent is where one entry takes over from another.
 * Changes only queue notifications in pending_, and the public methods call deliver once their
 * work on the tracks is done, because a listener may change those tracks.
 */
#include "stage/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"
#include "stage/skeleton/Animation.h"
#include "stage/skeleton/Skeleton.h"

namespace stage::skeleton {

void AnimationStateData::setMix(const Animation* from, const Animation* to, float seconds) {
    if (from == nullptr || to == nullptr) return;
    // The pair is ordered: a mix from walk to run says nothing about run to walk. Setting a pair
    // again replaces its duration.
    mixes_[std::make_pair(from, to)] = seconds;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto it = mixes_.find(std::make_pair(from, to));
    // A pair stored with 0 seconds switches at once even when defaultMix is positive.
    return it != mixes_.end() ? it->second : defaultMix;
}

AnimationState::AnimationState() = default;

// Entries still playing are dropped here without a kEnd notification.
AnimationState::~AnimationState() = default;

bool AnimationState::isTrackValid(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    log(kLogWarn, "AnimationState", "track %d is not between 0 and %d; ignored", track, kMaxTracks - 1);
    return false;
}

TrackEntry* AnimationState::getCurrent(int track) const {
    // Unlike isTrackValid, this stays silent, so asking about a track that was never used logs
    // nothing.
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

void AnimationState::notify(int track, EventType type, const Animation* animation, const Event* event,
                            int loopCount) {
    pending_.push_back({track, type, animation, event, loopCount});
}

void AnimationState::deliver() {
    // A listener that calls back into this class ends up here again; returning at once leaves its
    // notifications to the outer loop, which keeps them in order and avoids recursion.
    if (delivering_) return;
    delivering_ = true;
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, and reached by index, because the listener may queue more and make pending_
        // reallocate. The size is read anew each round, so those additions are delivered too.
        const Notification n = pending_[i];
        if (listener_) listener_(n.track, n.type, n.animation, n.event, n.loopCount);
    }
    pending_.clear();
    delivering_ = false;
}

void AnimationState::setCurrent(int track, std::unique_ptr<TrackEntry> entry) {
    // `track` must already have passed isTrackValid: a negative number would turn into a huge size
    // here.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    std::unique_ptr<TrackEntry>& slot = tracks_[static_cast<size_t>(track)];
    if (slot != nullptr) {
        // The old entry's animation is read before the entry is moved or destroyed, and kEnd is
        // queued ahead of the new entry's kStart.
        notify(track, EventType::kEnd, slot->animation, nullptr, 0);
        entry->mixDuration = data_.getMix(slot->animation, entry->animation);
        if (entry->mixDuration > 0) {
            // Only one level of mixing: what the old entry itself was mixing from goes.
            slot->previous.reset();
            // Whatever was queued behind the replaced entry is dropped. Without a mix the same
            // happens when the assignment below destroys the old entry.
            slot->next.reset();
            entry->previous = std::move(slot);
            entry->mixTime = 0;
        }
    }
    slot = std::move(entry);
    notify(track, EventType::kStart, slot->animation, nullptr, 0);
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
    if (animation == nullptr || !isTrackValid(track)) return nullptr;
    auto entry = std::make_unique<TrackEntry>();
    entry->trackIndex = track;
    entry->animation = animation;
    entry->loop = loop;
    // The track keeps ownership; the pointer is good only until the entry is replaced and any mix
    // out of it is over, or the track is cleared.
    TrackEntry* result = entry.get();
    setCurrent(track, std::move(entry));
    deliver();
    return result;
}

TrackEntry* AnimationState::addAnimation(int track, const Animation* animation, bool loop, float delay) {
    if (animation == nullptr || !isTrackValid(track)) return nullptr;
    TrackEntry* last = getCurrent(track);
    if (last == nullptr) {
        TrackEntry* entry = setAnimation(track, animation, loop);
        // The delay becomes negative time, which apply skips: a delay of 0.5 starts at -0.5 and
        // poses nothing until update has brought it to 0. kStart has already been sent by then.
        if (entry != nullptr) entry->time = -std::max(0.0f, delay);
        return entry;
    }
    while (last->next != nullptr) last = last->next.get();
    auto entry = std::make_unique<TrackEntry>();
    entry->trackIndex = track;
    entry->animation = animation;
    entry->loop = loop;
    // After an animation of 2 seconds, a delay of -0.5 becomes 1.5 and a delay of 0 becomes 2. For
    // a looping entry this counts a single loop.
    entry->delay = delay > 0 ? delay : std::max(0.0f, last->animation->getDuration() + delay);
    TrackEntry* result = entry.get();
    last->next = std::move(entry);
    return result;
}

void AnimationState::clearTrack(int track) {
    TrackEntry* current = getCurrent(track);
    if (current == nullptr) return;
    // Queued before the reset, which frees the entry along with its queue and any entry it was
    // mixing from; those get no kEnd of their own.
    notify(track, EventType::kEnd, current->animation, nullptr, 0);
    tracks_[static_cast<size_t>(track)].reset();
    deliver();
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i] == nullptr) continue;
        notify(static_cast<int>(i), EventType::kEnd, tracks_[i]->animation, nullptr, 0);
        tracks_[i].reset();
    }
    // Delivered once all tracks are empty, so an animation the listener sets is not cleared by the
    // loop above.
    deliver();
}

void AnimationState::update(float seconds) {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* current = tracks_[i].get();
        if (current == nullptr) continue;
        // The current entry's timeScale also drives the entry being mixed out, so both advance by
        // the same step.
        const float delta = seconds * timeScale * current->timeScale;
        current->time += delta;
        if (current->previous != nullptr) {
            current->previous->time += delta;
            current->mixTime += delta;
            if (current->mixTime >= current->mixDuration) current->previous.reset();
        }
        if (current->next != nullptr && current->time >= current->next->delay) {
            // The queued entry starts with the time that passed beyond its delay.
            const float carried = current->time - current->next->delay;
            // Taken out of the current entry first, since setCurrent resets the old entry's
            // `next`. Entries queued further back travel along inside it. With a delay of 1.5 and
            // a time of 1.7, it starts at 0.2.
            std::unique_ptr<TrackEntry> next = std::move(current->next);
            next->time = carried;
            setCurrent(static_cast<int>(i), std::move(next));
        }
    }
    // Waits until the loop is over, as a listener may grow tracks_ or free the entry being worked
    // on.
    deliver();
}

void AnimationState::apply(Skeleton& skeleton) {
    std::vector<const Event*> fired;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i].get();
        if (entry == nullptr || entry->time < 0) continue;
        const int track = static_cast<int>(i);
        fired.clear();
        if (entry->previous != nullptr) {
            const TrackEntry& previous = *entry->previous;
            // The outgoing animation is posed in full and the new one is blended over it. The null
            // list keeps its events from firing during the mix.
            previous.animation->apply(skeleton, previous.lastTime, previous.time, previous.loop, nullptr, 1);
            entry->previous->lastTime = previous.time;
            // 0.1 seconds into a mix of 0.4 gives alpha 0.25.
            const float alpha =
                entry->mixDuration > 0 ? std::min(1.0f, entry->mixTime / entry->mixDuration) : 1;
            entry->animation->apply(skeleton, entry->lastTime, entry->time, entry->loop, &fired, alpha);
        } else {
            entry->animation->apply(skeleton, entry->lastTime, entry->time, entry->loop, &fired, 1);
        }
        // Events are queued before any completion from the same step.
        for (const Event* event : fired) notify(track, EventType::kEvent, entry->animation, event, 0);

        // A loop, or a non-looping play, ended since the last application.
        const float duration = entry->animation->getDuration();
        if (duration > 0 && entry->lastTime >= 0) {
            if (entry->loop) {
                // With a duration of 2, going from 3.9 to 4.1 raises the count from 1 to 2 and
                // reports 2. A step across several loops sends one notification carrying the
                // total.
                const int loops = static_cast<int>(std::floor(entry->time / duration));
                if (loops > static_cast<int>(std::floor(entry->lastTime / duration)))
                    notify(track, EventType::kComplete, entry->animation, nullptr, loops);
            } else if (entry->lastTime < duration && entry->time >= duration) {
                notify(track, EventType::kComplete, entry->animation, nullptr, 1);
            }
        } else if (entry->lastTime < 0 && !entry->loop && entry->time >= duration) {
            // The first application already lies at or past the end, as with an animation of zero
            // duration.
            notify(track, EventType::kComplete, entry->animation, nullptr, 1);
        }
        // Updated last, because the completion tests above compare against the previous
        // application's time.
        entry->lastTime = entry->time;
    }
    deliver();
}

}  // namespace stage::skeleton
