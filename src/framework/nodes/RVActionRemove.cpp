/*
 * Detaches its target when run; that may free the target, so nothing uses it afterwards.
 */
#include "framework/nodes/RVActionRemove.h"

#include "stage/core/Node.h"

RVActionRemove* RVActionRemove::create() {
    auto* action = new RVActionRemove();
    action->autorelease();
    return action;
}

void RVActionRemove::execute(stage::Node* target) { target->removeFromParentAndCleanup(true); }
