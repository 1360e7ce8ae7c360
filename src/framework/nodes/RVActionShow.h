// RVActionShow: an instant action that makes the node given at creation
// visible (not the node the action runs on). The node is retained by the
// action and its copies, so it stays valid until the action runs. Main
// thread only.
#pragma once

#include "stage/actions/CustomInstant.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"

class RVActionShow : public stage::CustomInstant<RVActionShow> {
public:
    /// A new autoreleased action.
    static RVActionShow* create(stage::Node* node);

protected:
    void execute(stage::Node* target) override;

private:
    friend class stage::CustomInstant<RVActionShow>;
    RVActionShow() = default;
    RVActionShow(const RVActionShow&) = default;

    stage::RefPtr<stage::Node> node_;  // retained
};
