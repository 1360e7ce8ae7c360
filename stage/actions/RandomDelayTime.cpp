#include "stage/actions/RandomDelayTime.h"

#include <cmath>
#include <utility>

#include "stage/base/Create.h"
#include "stage/base/Random.h"

namespace stage {

RandomDelayTime* RandomDelayTime::create(float minimum, float maximum) {
    auto* action = new RandomDelayTime();
    if (maximum < minimum) std::swap(minimum, maximum);
    action->minimum_ = minimum;
    action->maximum_ = maximum;
    action->pickNewDuration();
    return makeAutoreleased(action);
}

float RandomDelayTime::getNewDuration() {
    if (maximum_ == minimum_) return minimum_;
    const double span = static_cast<double>(maximum_) - minimum_;
    // nextDouble() < 1, but the float rounding of a value just below the
    // maximum may land on it; keep the interval half-open.
    const float duration = static_cast<float>(minimum_ + Random48::shared().nextDouble() * span);
    return duration < maximum_ ? duration : std::nextafter(maximum_, minimum_);
}

RandomDelayTime* RandomDelayTime::clone() const { return create(minimum_, maximum_); }

}  // namespace stage
