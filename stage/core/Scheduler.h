// Calls member functions of engine objects as time passes: per-frame updates
// ordered by priority, and timers with an interval, a repeat count and a
// delay. The director owns one scheduler and ticks it once per frame with the
// frame delta. Targets are not retained: whoever schedules on a target
// unschedules it before the target dies (nodes do this in their destructor).
// Scheduling, unscheduling, pausing and resuming from inside a callback are
// safe. Main thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "stage/base/Handlers.h"
#include "stage/base/Ref.h"

namespace stage {

/// Repeat count of a timer that never stops.
constexpr unsigned int kRepeatForever = UINT_MAX - 1;

class Scheduler : public Ref {
public:
    /// Priority of the engine's own per-frame work (the action manager); runs first.
    static constexpr int kPrioritySystem = INT_MIN;

    static Scheduler* create();
    ~Scheduler() override;

    /// Schedules `selector` on `target`: after `delay` seconds it fires, then
    /// every `interval` seconds, `repeat` + 1 times in all (kRepeatForever:
    /// without end). Interval 0 fires once per tick. A tick that covers several
    /// intervals fires several times; the time left over carries to the next
    /// tick. Time counts from the first tick after the call. The callback
    /// gets the time its firing stands for: the tick's delta for interval 0,
    /// else the interval (the delay for the delayed first firing). Scheduling a
    /// selector that is already scheduled on the target replaces its timing and
    /// starts it over. `paused` applies when the target has nothing scheduled yet;
    /// otherwise the target keeps its paused state.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    /// A timer that fires every `interval` seconds without end.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    /// Calls `selector` on `target` on every tick with the frame delta. Lower
    /// priorities run first; equal priorities run in the order they were
    /// scheduled. Every per-frame update runs before the timers of the tick.
    /// A target has at most one per-frame update; scheduling again replaces it.
    void scheduleUpdate(SEL_SCHEDULE selector, Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    /// Removes the timers and the per-frame update of the target.
    void unscheduleAllForTarget(Ref* target);
    /// Removes everything, the engine's own updates included.
    void unscheduleAll();

    /// A paused target's timers and update do not run and do not advance.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// Advances every timer and runs the per-frame updates by dt seconds.
    void update(float dt);

private:
    Scheduler() = default;

    struct Timer {
        SEL_SCHEDULE selector = nullptr;
        double interval = 0;
        double delay = 0;
        unsigned int repeat = 0;
        unsigned int timesExecuted = 0;
        double elapsed = 0;
        bool useDelay = false;
        bool cancelled = false;
        uint64_t firstTick = 0;  // the tick from which it runs
    };
    struct TargetTimers {
        Ref* target = nullptr;
        std::vector<std::unique_ptr<Timer>> timers;
        bool paused = false;
    };
    struct UpdateEntry {
        Ref* target = nullptr;
        SEL_SCHEDULE selector = nullptr;
        int priority = 0;
        bool paused = false;
        bool cancelled = false;
        uint64_t firstTick = 0;
    };

    TargetTimers* findTimers(const Ref* target) const;
    Timer* findTimer(const TargetTimers& element, SEL_SCHEDULE selector) const;
    void cancelTimer(TargetTimers& element, Timer* timer);
    /// Advances one timer by dt, firing it as often as the elapsed time allows.
    void runTimer(TargetTimers& element, Timer& timer, double dt);
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    /// Drops cancelled timers, empty targets and cancelled updates (never during a tick).
    void sweep();

    // Timers per target; `timerTargets_` keeps the targets in order of first schedule.
    std::unordered_map<const Ref*, std::unique_ptr<TargetTimers>> timersByTarget_;
    std::vector<TargetTimers*> timerTargets_;
    // Per-frame updates sorted by priority, then by order of scheduling.
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::unordered_map<const Ref*, UpdateEntry*> updatesByTarget_;
    // Updates scheduled during a tick join `updates_` after it.
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    uint64_t tick_ = 0;
    bool updating_ = false;
};

}  // namespace stage
