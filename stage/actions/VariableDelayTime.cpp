/*
 * Re-initialises the delay with a freshly picked duration before the base class starts it.
 */
#include "stage/actions/VariableDelayTime.h"

namespace stage {

void VariableDelayTime::pickNewDuration() { initWithDuration(getNewDuration()); }

void VariableDelayTime::startWithTarget(Node* target) {
    pickNewDuration();
    DelayTime::startWithTarget(target);
}

}  // namespace stage
