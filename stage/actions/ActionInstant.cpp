/*
 * Turns a step of any length into a single update(1), and reverses by cloning.
 */
#include "stage/actions/ActionInstant.h"

namespace stage {

void ActionInstant::step(float) { update(1); }

ActionInstant* ActionInstant::reverse() const { return clone(); }

}  // namespace stage
