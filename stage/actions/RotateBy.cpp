/*
 * Turns a node by an angle from the rotation read in startWithTarget(), which must run before
 * update().
 */
#include "stage/actions/RotateBy.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = deltaDegrees;
    return makeAutoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped, so a delta of 720 makes two full turns and leaves the rotation 720
    // above its start.
    if (Node* target = getTarget()) target->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), delta_); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -delta_); }

}  // namespace stage
