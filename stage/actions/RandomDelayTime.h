// A delay of a random duration in [minimum, maximum), drawn from the shared
// Random48 generator when made and again every time it starts. Main thread
// only.
#pragma once

#include "stage/actions/VariableDelayTime.h"

namespace stage {

class RandomDelayTime : public VariableDelayTime {
public:
    /// Bounds in seconds; swapped bounds are put in order, equal bounds
    /// give that exact duration.
    static RandomDelayTime* create(float minimum, float maximum);

    float getMinimum() const { return minimum_; }
    float getMaximum() const { return maximum_; }
    float getNewDuration() override;
    RandomDelayTime* clone() const override;

private:
    RandomDelayTime() = default;
    float minimum_ = 0;
    float maximum_ = 0;
};

}  // namespace stage
