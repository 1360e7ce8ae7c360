/*
 * Inverts whatever visibility the target has at that moment, so a second update in the same run
 * would undo the first.
 */
#include "stage/actions/ToggleVisibility.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased(new ToggleVisibility()); }

void ToggleVisibility::update(float) {
    if (Node* target = getTarget()) target->setVisible(!target->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const { return create(); }

}  // namespace stage
