/*
 * Supplies the defaults for actions: done at once, with steps and updates that do nothing.
 * Stopping clears only the current target; the original one stays, and ActionManager::removeAction
 * looks actions up by it.
 */
#include "stage/actions/Action.h"

#include "stage/base/Log.h"

namespace stage {

Action::~Action() = default;

Action* Action::reverse() const {
    log(kLogDebug, "Action", "reverse: this kind of action has no reverse");
    return nullptr;
}

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log(kLogDebug, "Action", "reverse: this kind of action has no reverse");
    return nullptr;
}

}  // namespace stage
