/*
 * Sets the target visible on update whatever progress value it is given, and does nothing while
 * there is no target.
 */
#include "stage/actions/Show.h"

#include "stage/actions/Hide.h"
#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

Show* Show::create() { return makeAutoreleased(new Show()); }

void Show::update(float) {
    if (Node* target = getTarget()) target->setVisible(true);
}

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

}  // namespace stage
