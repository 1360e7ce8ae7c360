/*
 * Hides the node stored at creation when the action runs; without a node it does nothing.
 */
#include "framework/nodes/RVActionHide.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

RVActionHide* RVActionHide::create(stage::Node* node) {
    auto* action = new RVActionHide();
    action->node_ = node;
    return stage::makeAutoreleased(action);
}

void RVActionHide::execute(stage::Node*) {
    if (node_) node_->setVisible(false);
}
