// RVActionDelayTimeRandom: a delay of a random length between a minimum and a
// maximum in seconds, in steps of 0.0001 s. The length is drawn when the
// action is made and again every time it starts on a target, so a repeated
// sequence waits a different time on every pass. Main thread only.
#pragma once

#include "stage/actions/VariableDelayTime.h"

class RVActionDelayTimeRandom : public stage::VariableDelayTime {
public:
    /// A new autoreleased delay; bounds in seconds.
    static RVActionDelayTimeRandom* create(float minimum, float maximum);

    /// minimum + RVUtils::randomInt(n) / 10000 with n = (maximum - minimum) x 10000
    /// truncated, so the result lies in [minimum, maximum) (exactly minimum when
    /// the bounds are equal or swapped).
    float getNewDuration() override;
    RVActionDelayTimeRandom* clone() const override;

    float getMinimum() const { return minimum_; }
    float getMaximum() const { return maximum_; }

private:
    RVActionDelayTimeRandom() = default;

    float minimum_ = 0;
    float maximum_ = 0;
};
