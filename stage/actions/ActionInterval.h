// An action that runs for a duration in seconds. Each step adds the frame
// delta to the elapsed time (the first step counts its whole delta: the time
// since the action was started) and applies the progress elapsed / duration,
// clamped to 0..1. Times within a microsecond (the clock's resolution) of the
// end count as the end, so an action ends on the frame whose deltas add up to
// its duration and its last update is update(1). A zero-duration action ends
// on its first step. Main thread only.
#pragma once

#include "stage/actions/Action.h"

namespace stage {

class ActionInterval : public FiniteTimeAction {
public:
    /// Seconds since the action started.
    float getElapsed() const { return static_cast<float>(elapsed_); }
    /// The progress the next update would apply now: 0..1.
    float getProgress() const;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    /// Slack in seconds within which an elapsed time counts as reaching an end.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    ActionInterval() = default;
    /// A negative or non-finite duration is logged and taken as 0.
    void initWithDuration(float duration);
    /// Linear interpolation that lands exactly on `to` at t = 1 (and
    /// extrapolates for eased progress outside 0..1).
    static float lerp(float from, float to, float t) { return t == 1 ? to : from + (to - from) * t; }

private:
    // Kept in double so that thousands of frame deltas add up without drift.
    double elapsed_ = 0;
};

}  // namespace stage
