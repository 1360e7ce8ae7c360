/*
 * Stores a local z-order at creation and gives it to the node the action runs on when executed.
 */
#include "framework/nodes/RVActionSetZOrder.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

RVActionSetZOrder* RVActionSetZOrder::create(int zOrder) {
    auto* action = new RVActionSetZOrder();
    action->zOrder_ = zOrder;
    return stage::makeAutoreleased(action);
}

void RVActionSetZOrder::execute(stage::Node* target) { target->setLocalZOrder(zOrder_); }
