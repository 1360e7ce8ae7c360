/*
 * Keeps a z-order and gives it to the target it runs on, which must not be null.
 */
#include "framework/nodes/RVActionSetZOrder.h"

#include "stage/core/Node.h"

RVActionSetZOrder* RVActionSetZOrder::create(int zOrder) {
    auto* action = new RVActionSetZOrder();
    action->zOrder_ = zOrder;
    action->autorelease();
    return action;
}

void RVActionSetZOrder::execute(stage::Node* target) { target->setLocalZOrder(zOrder_); }
