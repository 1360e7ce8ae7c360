/*
 * Interpolates each coordinate from the position read in startWithTarget() to a fixed end.
 */
#include "stage/actions/MoveTo.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    return makeAutoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so repeating the action moves nothing after the first pass unless
    // something else has moved the node.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (Node* target = getTarget()) target->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

MoveTo* MoveTo::clone() const { return create(getDuration(), end_); }

}  // namespace stage
