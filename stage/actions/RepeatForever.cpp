#include "stage/actions/RepeatForever.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log(kLogWarn, "Action", "RepeatForever: no action to repeat");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    repeat->initWithDuration(action->getDuration());
    return makeAutoreleased(repeat);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!getTarget()) return;
    inner_->step(dt);
    // A finished pass has had its update(1); restart it and hand it the time
    // that ran past its end. getTarget() turns null when a call-function
    // inside the pass stopped this action.
    while (getTarget() && inner_->isDone()) {
        const float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(getTarget());
        if (inner_->getDuration() <= kTimeEpsilon || over <= 0) break;
        inner_->step(over);
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

}  // namespace stage
