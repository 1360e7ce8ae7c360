/*
 * Each update inverts the target's current visible flag, so a second update in the same run would
 * undo the first.
 */
#include "stage/actions/ToggleVisibility.h"

#include "stage/core/Node.h"

namespace stage {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

void ToggleVisibility::update(float) {
    if (Node* target = getTarget()) target->setVisible(!target->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const { return create(); }

}  // namespace stage
