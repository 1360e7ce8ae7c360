// A delay whose duration is picked anew every time it starts: startWithTarget
// asks getNewDuration() before the delay begins, so inside a repeated
// sequence every pass may wait a different time (the sequence adjusts its
// own duration when the delay starts). Subclasses decide how the duration is
// picked; RandomDelayTime draws it at random. Main thread only.
#pragma once

#include "stage/actions/DelayTime.h"

namespace stage {

class VariableDelayTime : public DelayTime {
public:
    void startWithTarget(Node* target) override;
    /// The duration of the next run in seconds; negative values count as 0.
    virtual float getNewDuration() = 0;

    VariableDelayTime* clone() const override = 0;

protected:
    VariableDelayTime() = default;
    /// Sets the duration from getNewDuration(). startWithTarget calls it;
    /// subclasses also call it at the end of their initialisation, so the
    /// delay has a duration before it ever starts.
    void pickNewDuration();
};

}  // namespace stage
