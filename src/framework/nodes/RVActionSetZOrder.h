// RVActionSetZOrder: an instant action that sets its target's local
// z-order (the parent reorders its children). Main thread only.
#pragma once

#include "stage/actions/CustomInstant.h"

namespace stage {
class Node;
}

class RVActionSetZOrder : public stage::CustomInstant<RVActionSetZOrder> {
public:
    /// A new autoreleased action.
    static RVActionSetZOrder* create(int zOrder);

protected:
    void execute(stage::Node* target) override;

private:
    friend class stage::CustomInstant<RVActionSetZOrder>;
    RVActionSetZOrder() = default;
    RVActionSetZOrder(const RVActionSetZOrder&) = default;

    int zOrder_ = 0;
};
