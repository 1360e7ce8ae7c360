/*
 * Moves the delivery of an answer out of the caller's stack: start() registers a callback for
 * every tick, and its first run removes the registration and hands over to RVUtils.
 */
#include "framework/utils/RVUtilsTimer.h"

#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/core/Scheduler.h"

RVUtilsTimer* RVUtilsTimer::create() { return stage::makeAutoreleased(new RVUtilsTimer()); }

void RVUtilsTimer::start() {
    stage::Director::getInstance()->getScheduler()->schedule(schedule_selector(RVUtilsTimer::onTimer), this,
                                                             0, false);
}

void RVUtilsTimer::onTimer(float /*dt*/) {
    // Unscheduling comes first, so a start() made while the answer is being delivered stays
    // registered for a later tick.
    stage::Director::getInstance()->getScheduler()->unschedule(schedule_selector(RVUtilsTimer::onTimer),
                                                               this);
    RVUtils::deliverPendingAnswer();
}

// Empty on purpose: see the header.
void RVUtilsTimer::onActionCallback(int /*tag*/, const char* /*value*/) {}
