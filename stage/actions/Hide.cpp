/*
 * Hides the target whatever progress update() is given; its reverse shows the node even if it was
 * already hidden before.
 */
#include "stage/actions/Hide.h"

#include "stage/actions/Show.h"
#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

Hide* Hide::create() { return makeAutoreleased(new Hide()); }

void Hide::update(float) {
    if (Node* target = getTarget()) target->setVisible(false);
}

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace stage
