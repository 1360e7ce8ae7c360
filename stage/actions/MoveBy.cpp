/*
 * Moves a node by an offset from the position read in startWithTarget(), which must therefore run
 * before update().
 */
#include "stage/actions/MoveBy.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    return makeAutoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start, not added up per frame: from x = 10 with a delta of 100, t = 0.25
    // gives 35.
    if (Node* target = getTarget()) target->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), delta_); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -delta_); }

}  // namespace stage
