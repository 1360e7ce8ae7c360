/*
 * Progress is turned into seconds against the spawn's duration and then into each action's own
 * progress, so actions of different lengths share one clock. finished_ records which actions were
 * completed and stopped, and both update and stop consult it so that a completed action is not
 * stopped again. The duration is recomputed after starting and after each update that still has a
 * target.
 */
#include "stage/actions/Spawn.h"

#include <algorithm>

#include "stage/actions/DelayTime.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

// A leading null leaves the vector empty, which create answers with a log line and null.
Spawn* Spawn::createFromList(FiniteTimeAction* const* list, size_t count) {
    Vector<FiniteTimeAction*> actions;
    for (size_t i = 0; i < count && list[i]; ++i) actions.pushBack(list[i]);
    return create(actions);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log(kLogWarn, "Action", "Spawn: no actions; no spawn made");
        return nullptr;
    }
    auto* spawn = new Spawn();
    spawn->actions_ = actions;
    spawn->refreshDuration();
    return makeAutoreleased(spawn);
}

void Spawn::refreshDuration() {
    float longest = 0;
    for (FiniteTimeAction* action : actions_) longest = std::max(longest, action->getDuration());
    setDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
    // Durations picked on starting count from here on.
    refreshDuration();
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size() && i < finished_.size(); ++i) {
        if (!finished_[i]) actions_.at(i)->stop();
    }
    finished_.clear();
    ActionInterval::stop();
}

// With durations 1 and 2, t = 0.25 is 0.5 s and gives updates of 0.5 and 0.25; t = 0.75 is 1.5 s,
// so the first action gets update(1) and is stopped.
void Spawn::update(float t) {
    const float total = getDuration();
    const double time = static_cast<double>(t) * total;
    for (size_t i = 0; i < actions_.size(); ++i) {
        // A call-function may have stopped the spawn.
        if (!getTarget()) return;
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_.at(i);
        const float duration = action->getDuration();
        if (duration == total) {
            action->update(t);
        } else if (time + kTimeEpsilon >= duration) {
            action->update(1);
            // stop() clears finished_, so writing index i after a callback stopped the spawn would
            // be out of bounds.
            if (!getTarget()) return;
            finished_[i] = true;
            action->stop();
        } else {
            action->update(duration > 0 ? static_cast<float>(time / duration) : 0);
        }
    }
    // A nested sequence may have started a step that picked its duration.
    if (getTarget()) refreshDuration();
}

Spawn* Spawn::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.pushBack(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    const float total = getDuration();
    Vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        // A 0.5 s action in a 2 s spawn becomes a 1.5 s delay followed by its reverse.
        if (back->getDuration() < total)
            back = Sequence::create(DelayTime::create(total - back->getDuration()), back);
        reversed.pushBack(back);
    }
    return create(reversed);
}

}  // namespace stage
