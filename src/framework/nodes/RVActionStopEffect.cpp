/*
 * Builds an autoreleased action around a sound id, which is read when the action runs to stop that
 * sound.
 */
#include "framework/nodes/RVActionStopEffect.h"

#include "framework/utils/RVUtils.h"

RVActionStopEffect* RVActionStopEffect::create(unsigned int soundId) {
    auto* action = new RVActionStopEffect();
    action->soundId_ = soundId;
    action->autorelease();
    return action;
}

void RVActionStopEffect::execute(stage::Node*) { RVUtils::stopEffect(soundId_); }
