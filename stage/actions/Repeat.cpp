/*
 * Plays one inner action several times by turning overall progress into seconds and walking
 * through the passes that time covers. A single update() may finish several passes: with three
 * passes of 2 s, t = 0.75 means 4.5 s, so the first two are completed and the third gets
 * update(0.25).
 */
#include "stage/actions/Repeat.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log(kLogWarn, "Action", "Repeat: no action to repeat");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    repeat->refreshDuration();
    return makeAutoreleased(repeat);
}

void Repeat::refreshDuration() {
    // Time used by finished passes plus the inner duration for each one left: with 2 s used and
    // two passes of 3 s to go, 8 s.
    setDuration(
        static_cast<float>(passBegin_ + static_cast<double>(inner_->getDuration()) * (times_ - passesDone_)));
}

void Repeat::startPass() {
    innerRunning_ = true;
    inner_->startWithTarget(getTarget());
    refreshDuration();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passesDone_ = 0;
    passBegin_ = 0;
    innerRunning_ = false;
    if (times_ > 0) startPass();
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!getTarget()) return;
    const double time = static_cast<double>(t) * getDuration();
    while (passesDone_ < times_) {
        if (!innerRunning_) startPass();
        const float duration = inner_->getDuration();
        const double end = passBegin_ + duration;
        // An end within kTimeEpsilon counts as reached, so rounding cannot keep a pass from its
        // update(1).
        if (time + kTimeEpsilon < end) {
            inner_->update(duration > 0 ? static_cast<float>((time - passBegin_) / duration) : 0);
            // The pass may have started a step that picked its duration.
            if (getTarget() && inner_->getDuration() != duration) refreshDuration();
            return;
        }
        inner_->update(1);
        // A call-function may have stopped the repeat.
        if (!getTarget()) return;
        inner_->stop();
        // Cleared so that stop() does not stop a finished pass a second time.
        innerRunning_ = false;
        passBegin_ = end;
        ++passesDone_;
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

}  // namespace stage
