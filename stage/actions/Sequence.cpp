/*
 * Plays a list of actions one after another by turning overall progress into seconds and walking
 * through the steps that time covers. Each step is started when reached, given update(1) at its
 * end and stopped before the next starts, so one long frame can run several steps without skipping
 * their effects. currentBegin_ holds the time used by finished steps.
 */
#include "stage/actions/Sequence.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

Sequence* Sequence::createFromList(FiniteTimeAction* const* list, size_t count) {
    Vector<FiniteTimeAction*> actions;
    // The list ends at count or at the first null, whichever comes first; entries after a null are
    // ignored.
    for (size_t i = 0; i < count && list[i]; ++i) actions.pushBack(list[i]);
    return create(actions);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log(kLogWarn, "Action", "Sequence: no actions; no sequence made");
        return nullptr;
    }
    auto* sequence = new Sequence();
    sequence->actions_ = actions;
    sequence->refreshDuration();
    return makeAutoreleased(sequence);
}

void Sequence::refreshDuration() {
    // Finished steps count with the time they really took, the rest with their present durations:
    // 2 s used and steps of 1 s and 3 s left give 6 s.
    double total = currentBegin_;
    for (size_t i = current_; i < actions_.size(); ++i) total += actions_.at(i)->getDuration();
    setDuration(static_cast<float>(total));
}

void Sequence::startCurrent() {
    currentStarted_ = true;
    actions_.at(current_)->startWithTarget(getTarget());
    refreshDuration();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentBegin_ = 0;
    startCurrent();
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_.at(current_)->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!getTarget()) return;
    // Work in seconds into the sequence, so boundaries stay put when a step
    // changes its duration on starting.
    const double time = static_cast<double>(t) * getDuration();
    while (current_ < actions_.size()) {
        if (!currentStarted_) startCurrent();
        FiniteTimeAction* action = actions_.at(current_);
        const float duration = action->getDuration();
        const double end = currentBegin_ + duration;
        // With steps of 1 s and 3 s, t = 0.5 means 2 s: the first step is finished and the second
        // gets (2 - 1) / 3.
        if (time + kTimeEpsilon < end) {
            action->update(duration > 0 ? static_cast<float>((time - currentBegin_) / duration) : 0);
            // A nested sequence may have started a step that picked its duration.
            if (getTarget() && action->getDuration() != duration) refreshDuration();
            return;
        }
        action->update(1);
        // A call-function may have stopped the sequence.
        if (!getTarget()) return;
        action->stop();
        currentStarted_ = false;
        currentBegin_ = end;
        ++current_;
    }
}

Sequence* Sequence::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.pushBack(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    for (size_t i = actions_.size(); i-- > 0;) {
        FiniteTimeAction* action = actions_.at(i)->reverse();
        // One step without a reverse makes the whole sequence irreversible.
        if (!action) return nullptr;
        reversed.pushBack(action);
    }
    return create(reversed);
}

}  // namespace stage
