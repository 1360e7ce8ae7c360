/*
 * Shows the node stored at creation when the action runs; without a node it does nothing.
 */
#include "framework/nodes/RVActionShow.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

RVActionShow* RVActionShow::create(stage::Node* node) {
    auto* action = new RVActionShow();
    action->node_ = node;
    return stage::makeAutoreleased(action);
}

void RVActionShow::execute(stage::Node*) {
    if (node_) node_->setVisible(true);
}
