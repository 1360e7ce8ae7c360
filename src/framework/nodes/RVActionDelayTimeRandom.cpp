/*
 * Draws a delay length by turning the span between the bounds into whole steps of 0.0001 s and
 * adding a random number of them to the minimum.
 */
#include "framework/nodes/RVActionDelayTimeRandom.h"

#include <climits>

#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"

RVActionDelayTimeRandom* RVActionDelayTimeRandom::create(float minimum, float maximum) {
    auto* action = new RVActionDelayTimeRandom();
    action->minimum_ = minimum;
    action->maximum_ = maximum;
    action->pickNewDuration();
    return stage::makeAutoreleased(action);
}

float RVActionDelayTimeRandom::getNewDuration() {
    const double span = (static_cast<double>(maximum_) - minimum_) * 10000.0;
    // Swapped bounds (or NaN) draw nothing; a huge span is held to int range.
    int steps = 0;
    // Bounds 1.0 and 1.5 give 5000 steps; the cap keeps the cast to int defined.
    if (span > 0) steps = span >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(span);
    return minimum_ + static_cast<float>(RVUtils::randomInt(steps)) / 10000.0f;
}

RVActionDelayTimeRandom* RVActionDelayTimeRandom::clone() const { return create(minimum_, maximum_); }
