// The one-shot delivery of a pending host answer: start() schedules onTimer
// on the director's scheduler (interval 0, not paused), so the handler runs
// at the next scheduler tick rather than inside the host's call. Starting it
// again while a delivery is pending still gives one delivery. RVUtils makes
// the single instance on first need and keeps it for the whole process.
// Main thread only.
#pragma once

#include "stage/base/Ref.h"

class RVUtilsTimer : public stage::Ref {
public:
    static RVUtilsTimer* create();

    void start();
    /// Unschedules itself, then delivers the pending answer to the handler slot.
    void onTimer(float dt);
    /// Deliberately empty: a handler of the answer-handler type for callers
    /// that must pass one but want the answer dropped (the timer outlives
    /// every call, so it is always a valid target).
    void onActionCallback(int tag, const char* value);

private:
    RVUtilsTimer() = default;
};
