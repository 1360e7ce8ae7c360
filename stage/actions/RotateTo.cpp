/*
 * Works out the shortest turn when the action starts, then adds a share of it to the start angle
 * on each update.
 */
#include "stage/actions/RotateTo.h"

#include <cmath>

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = degrees;
    return makeAutoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // From 10 to 350 the remainder is 340, which becomes -20; a remainder of -180 becomes 180.
    delta_ = std::fmod(end_ - start_, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ <= -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (Node* target = getTarget()) target->setRotation(t == 1 ? end_ : start_ + delta_ * t);
}

RotateTo* RotateTo::clone() const { return create(getDuration(), end_); }

}  // namespace stage
