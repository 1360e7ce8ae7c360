/*
 * Sets the stored position on each update(), ignoring progress, and does nothing without a target;
 * the node's earlier position is not kept.
 */
#include "stage/actions/Place.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

Place* Place::create(const Point& position) {
    auto* action = new Place();
    action->position_ = position;
    return makeAutoreleased(action);
}

void Place::update(float) {
    if (Node* target = getTarget()) target->setPosition(position_);
}

Place* Place::clone() const { return create(position_); }

}  // namespace stage
