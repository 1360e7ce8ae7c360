// An action with no duration: it does its work in update(1) on its first
// step and is then done. Inside sequences and repeats it runs at its moment
// in time, once per pass. Main thread only.
#pragma once

#include "stage/actions/Action.h"

namespace stage {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    /// An instant happens at one moment, so played backwards it is itself: a
    /// copy, unless a subclass knows better (Show and Hide swap).
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;
};

}  // namespace stage
