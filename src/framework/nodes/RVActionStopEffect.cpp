/*
 * Keeps a sound id from creation and passes it to RVUtils::stopEffect on execution, whatever node
 * it runs on.
 */
#include "framework/nodes/RVActionStopEffect.h"

#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"

RVActionStopEffect* RVActionStopEffect::create(unsigned int soundId) {
    auto* action = new RVActionStopEffect();
    action->soundId_ = soundId;
    return stage::makeAutoreleased(action);
}

void RVActionStopEffect::execute(stage::Node*) { RVUtils::stopEffect(soundId_); }
