/*
 * Keeps an action's clock: starting resets it, stepping advances it, and the resulting progress
 * goes to update.
 */
#include "stage/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"

namespace stage {

void ActionInterval::initWithDuration(float duration) {
    if (!std::isfinite(duration) || duration < 0) {
        log(kLogWarn, "Action", "duration %f is not a time; using 0", static_cast<double>(duration));
        duration = 0;
    }
    duration_ = duration;
}

float ActionInterval::getProgress() const {
    // Asking isDone first also keeps a zero duration from reaching the division below.
    if (isDone()) return 1;
    return std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    // A zero, negative or NaN delta leaves the clock alone, yet the current progress is still
    // applied.
    if (dt > 0) elapsed_ += dt;
    update(getProgress());
}

ActionInterval* ActionInterval::reverse() const {
    log(kLogDebug, "Action", "reverse: this kind of action has no reverse");
    return nullptr;
}

}  // namespace stage
