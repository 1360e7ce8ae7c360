/*
 * Keeps two sets of callbacks, timers grouped by target and one per-frame update per target, and
 * runs both from update(). Hash maps answer lookups by target, while the vectors beside them fix
 * the calling order. Callbacks may change these sets while update() walks them, so during a tick a
 * removal only sets a cancelled flag and a new update waits in a pending list; sweep() then frees
 * and merges. Outside a tick the same calls remove entries at once. The tick counter holds new
 * entries back until the next tick.
 */
#include "stage/core/Scheduler.h"

#include <algorithm>

#include "stage/base/Create.h"
#include "stage/base/Macros.h"

namespace stage {

namespace {

// Accumulated time is compared with this slack, so that 60 frames of 1/60 s
// summed in floating point still reach one second.
constexpr double kTimeSlack = 1e-6;

}  // namespace

Scheduler* Scheduler::create() { return makeAutoreleased(new Scheduler()); }

Scheduler::~Scheduler() = default;

// ------------------------------------------------------------------- timers

Scheduler::TargetTimers* Scheduler::findTimers(const Ref* target) const {
    auto it = timersByTarget_.find(target);
    return it == timersByTarget_.end() ? nullptr : it->second.get();
}

Scheduler::Timer* Scheduler::findTimer(const TargetTimers& element, SEL_SCHEDULE selector) const {
    for (const auto& timer : element.timers) {
        // During a tick a cancelled timer can still sit in the list beside its live replacement
        // with the same selector, so cancelled ones are passed over.
        if (!timer->cancelled && timer->selector == selector) return timer.get();
    }
    return nullptr;
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    STAGE_ASSERT(selector != nullptr && target != nullptr, "schedule needs a selector and a target");
    TargetTimers* element = findTimers(target);
    if (element == nullptr) {
        auto created = std::make_unique<TargetTimers>();
        created->target = target;
        // The raw pointer stays good after the move below: the map owns the object through a
        // unique_ptr, and a rehash does not move the object itself.
        element = created.get();
        timersByTarget_[target] = std::move(created);
        timerTargets_.push_back(element);
    }
    // Cancelled timers waiting for the sweep do not count, so a target whose timers were all
    // unscheduled in this tick takes the new paused value.
    bool hasLiveTimer = std::any_of(element->timers.begin(), element->timers.end(),
                                    [](const auto& timer) { return !timer->cancelled; });
    if (!hasLiveTimer) element->paused = paused;
    if (Timer* old = findTimer(*element, selector)) {
        // Not done through cancelTimer, which outside a tick would free the element together with
        // its last timer, just before the new timer is added to it.
        old->cancelled = true;
        if (!updating_) std::erase_if(element->timers, [](const auto& t) { return t->cancelled; });
    }

    auto timer = std::make_unique<Timer>();
    timer->selector = selector;
    // A negative interval becomes 0, one firing per tick; a negative delay becomes 0, no wait.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->useDelay = timer->delay > 0;
    // Time counts from the next tick, also when scheduled from inside one.
    timer->firstTick = tick_ + 1;
    element->timers.push_back(std::move(timer));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0, paused);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    TargetTimers* element = findTimers(target);
    if (element == nullptr) return;
    if (Timer* timer = findTimer(*element, selector)) cancelTimer(*element, timer);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    TargetTimers* element = findTimers(target);
    return element != nullptr && findTimer(*element, selector) != nullptr;
}

// Outside a tick this may free the element along with its last timer, so callers must not touch
// either afterwards. During a tick both stay allocated, which lets runTimer go on using its
// references.
void Scheduler::cancelTimer(TargetTimers& element, Timer* timer) {
    timer->cancelled = true;
    if (updating_) return;  // the tick sweeps after itself
    std::erase_if(element.timers, [](const auto& t) { return t->cancelled; });
    if (element.timers.empty()) {
        std::erase(timerTargets_, &element);
        timersByTarget_.erase(element.target);  // frees `element`
    }
}

void Scheduler::runTimer(TargetTimers& element, Timer& timer, double dt) {
    // Fires once; false when the timer or its target must not run further now.
    auto fire = [&](double span) {
        ++timer.timesExecuted;
        (element.target->*timer.selector)(static_cast<float>(span));
        // Checked before anything else: if the callback destroyed the target, only the timer and
        // the element are still there to be read.
        if (timer.cancelled) return false;  // unscheduled (or its target died) in the callback
        // With repeat 2 the third firing makes timesExecuted 3, which is above 2, and the timer
        // ends.
        if (timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat) {
            cancelTimer(element, &timer);
            return false;
        }
        return !element.paused;
    };

    timer.elapsed += dt;
    if (timer.useDelay) {
        // With delay 1 and interval 0.5, a tick that brings elapsed to 1.6 fires for the delay and
        // keeps 0.6; the loop below then fires once and leaves 0.1.
        if (timer.elapsed + kTimeSlack < timer.delay) return;
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        if (!fire(timer.delay)) return;
        // Interval 0 means one firing per tick, and the delayed firing was the one for this tick.
        if (timer.interval <= 0) {
            timer.elapsed = 0;
            return;
        }
    }
    if (timer.interval <= 0) {
        timer.elapsed = 0;
        fire(dt);
        return;
    }
    while (timer.elapsed + kTimeSlack >= timer.interval) {
        // Subtracting instead of resetting to 0 keeps the rest for the next tick. When the slack
        // lets a firing come a hair early, the rest is slightly negative, so the error does not
        // add up.
        timer.elapsed -= timer.interval;
        if (!fire(timer.interval)) return;
    }
}

// ------------------------------------------------------------------ updates

void Scheduler::scheduleUpdate(SEL_SCHEDULE selector, Ref* target, int priority, bool paused) {
    STAGE_ASSERT(selector != nullptr && target != nullptr, "scheduleUpdate needs a selector and a target");
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->selector = selector;
    entry->priority = priority;
    entry->paused = paused;
    entry->firstTick = tick_ + 1;
    // The map points at the entry even while it waits in the pending list, so pausing and
    // unscheduling reach it there too.
    updatesByTarget_[target] = entry.get();
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // upper_bound finds the place behind equal priorities: among priorities 0, 0, 5 a new 0 goes
    // to index 2 and runs after the older two.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                               [](int priority, const auto& e) { return priority < e->priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = updatesByTarget_.find(target);
    if (it == updatesByTarget_.end()) return;
    UpdateEntry* entry = it->second;
    updatesByTarget_.erase(it);
    entry->cancelled = true;
    // During a tick the entry may be in either list, and the mark works for both. Outside a tick
    // the pending list is empty, so searching updates_ is enough.
    if (updating_) return;
    std::erase_if(updates_, [entry](const auto& e) { return e.get() == entry; });
}

bool Scheduler::isUpdateScheduled(const Ref* target) const { return updatesByTarget_.count(target) != 0; }

// ------------------------------------------------------------------ targets

void Scheduler::unscheduleAllForTarget(Ref* target) {
    unscheduleUpdate(target);
    TargetTimers* element = findTimers(target);
    if (element == nullptr) return;
    for (auto& timer : element->timers) timer->cancelled = true;
    if (!updating_) {
        // The vector holds plain pointers, so its entry goes before the map frees the element.
        std::erase(timerTargets_, element);
        timersByTarget_.erase(target);
    }
}

void Scheduler::unscheduleAll() {
    for (auto& [target, element] : timersByTarget_) {
        for (auto& timer : element->timers) timer->cancelled = true;
    }
    for (auto& entry : updates_) entry->cancelled = true;
    for (auto& entry : pendingUpdates_) entry->cancelled = true;
    // Emptied even during a tick, so a callback that schedules an update afterwards gets a fresh
    // entry which the marks above do not touch.
    updatesByTarget_.clear();
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(Ref* target) {
    if (TargetTimers* element = findTimers(target)) element->paused = true;
    auto it = updatesByTarget_.find(target);
    if (it != updatesByTarget_.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetTimers* element = findTimers(target)) element->paused = false;
    auto it = updatesByTarget_.find(target);
    if (it != updatesByTarget_.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    if (TargetTimers* element = findTimers(target)) return element->paused;
    auto it = updatesByTarget_.find(target);
    return it != updatesByTarget_.end() && it->second->paused;
}

// --------------------------------------------------------------------- tick

void Scheduler::update(float dt) {
    STAGE_ASSERT(!updating_, "nested scheduler tick");
    updating_ = true;
    ++tick_;

    // 1. Per-frame updates, by priority. Entries scheduled during the tick
    //    wait in pendingUpdates_, so indices stay valid.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* entry = updates_[i].get();
        // Read just before the call, because an earlier callback in this tick may have cancelled
        // or paused the entry.
        if (entry->cancelled || entry->paused || entry->firstTick > tick_) continue;
        (entry->target->*entry->selector)(dt);
    }

    // 2. Timers, target by target in order of first schedule. Targets and
    //    timers added during the tick are appended and skipped by firstTick;
    //    removed ones are only marked until the sweep.
    for (size_t i = 0; i < timerTargets_.size(); ++i) {
        TargetTimers* element = timerTargets_[i];
        // The size and the paused flag are read again on each pass, since a callback may add
        // timers or pause its own target.
        for (size_t j = 0; j < element->timers.size() && !element->paused; ++j) {
            Timer* timer = element->timers[j].get();
            if (timer->cancelled || timer->firstTick > tick_) continue;
            runTimer(*element, *timer, dt);
        }
    }

    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    for (auto it = timerTargets_.begin(); it != timerTargets_.end();) {
        TargetTimers* element = *it;
        std::erase_if(element->timers, [](const auto& t) { return t->cancelled; });
        if (element->timers.empty()) {
            it = timerTargets_.erase(it);
            timersByTarget_.erase(element->target);
        } else {
            ++it;
        }
    }
    std::erase_if(updates_, [](const auto& e) { return e->cancelled; });
    std::vector<std::unique_ptr<UpdateEntry>> pending;
    pending.swap(pendingUpdates_);
    for (auto& entry : pending) {
        // Moving the unique_ptr leaves the entry at its address, so the pointer in
        // updatesByTarget_ stays valid.
        if (!entry->cancelled) insertUpdate(std::move(entry));
    }
}

}  // namespace stage
