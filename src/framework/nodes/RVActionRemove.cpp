/*
 * Takes the target out of its parent, with cleanup, when the action is executed.
 */
#include "framework/nodes/RVActionRemove.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

RVActionRemove* RVActionRemove::create() { return stage::makeAutoreleased(new RVActionRemove()); }

void RVActionRemove::execute(stage::Node* target) { target->removeFromParentAndCleanup(true); }
