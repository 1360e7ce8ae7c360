// RVActionHide: an instant action that makes the node given at creation
// invisible (not the node the action runs on). The node is retained by the
// action and its copies, so it stays valid until the action runs. Main
// thread only.
#pragma once

#include "stage/actions/CustomInstant.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"

class RVActionHide : public stage::CustomInstant<RVActionHide> {
public:
    /// A new autoreleased action.
    static RVActionHide* create(stage::Node* node);

protected:
    void execute(stage::Node* target) override;

private:
    friend class stage::CustomInstant<RVActionHide>;
    RVActionHide() = default;
    RVActionHide(const RVActionHide&) = default;

    stage::RefPtr<stage::Node> node_;  // retained
};
