/*
 * Lets time pass by keeping the interval's timing and leaving update() empty, so a copy or reverse
 * needs only the duration.
 */
#include "stage/actions/DelayTime.h"

#include "stage/base/Create.h"

namespace stage {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return makeAutoreleased(action);
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const { return create(getDuration()); }

DelayTime* DelayTime::reverse() const { return clone(); }

}  // namespace stage
