// RVActionRemove: an instant action that removes its target from the
// target's parent with cleanup (stopping the target's other actions and
// callbacks); put after a delay it removes finished effects, pop-ups and
// temporary sprites. A copy is a new remove action. Main thread only.
#pragma once

#include "stage/actions/CustomInstant.h"

namespace stage {
class Node;
}

class RVActionRemove : public stage::CustomInstant<RVActionRemove> {
public:
    /// A new autoreleased action.
    static RVActionRemove* create();

protected:
    void execute(stage::Node* target) override;

private:
    friend class stage::CustomInstant<RVActionRemove>;
    RVActionRemove() = default;
    RVActionRemove(const RVActionRemove&) = default;
};
