/*
 * Uses the scheduler to put host calls off until shortly after the game starts or comes back. Both
 * arming methods go through one helper, and both callbacks share one refresh; the start-up
 * callback then also preloads the full-screen ad and clears a stored flag. An armed timer points
 * at this object, so the destructor takes it off the scheduler.
 */
#include "app/SessionTimer.h"

#include "app/GameSettings.h"
#include "framework/utils/RVUtils.h"
#include "stage/core/Director.h"
#include "stage/core/Scheduler.h"
#include "stage/services/UserDefault.h"

namespace {

constexpr const char* kRatingMessage =
    "If you like this game please rate it to keep free updates coming. Thanks!";

void armOnce(stage::Ref* target, stage::SEL_SCHEDULE selector) {
    // Interval 0 and repeat 0: the callback fires exactly once, after the delay.
    stage::Director::getInstance()->getScheduler()->schedule(selector, target, 0, 0,
                                                             SessionTimer::kSessionDelay, false);
}

}  // namespace

SessionTimer::~SessionTimer() {
    // The object is held by value, so no reference count keeps it alive for a timer that is still
    // pending.
    stage::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void SessionTimer::sessionStart() { armOnce(this, schedule_selector(SessionTimer::onSessionStartTimer)); }

void SessionTimer::sessionResume() { armOnce(this, schedule_selector(SessionTimer::onSessionResumeTimer)); }

void SessionTimer::refreshHostSession() {
    RVUtils::updateMoreGameData("", true, GameSettings::AppKey);
    RVUtils::checkRatingOnStartup(nullptr, kRatingMessage, GameSettings::StorePageLink, false);
}

void SessionTimer::onSessionStartTimer(float) {
    refreshHostSession();
    RVUtils::prepareAdsFullScreen(GameSettings::InterstitialAdUnitId);
    // Only the host reads this flag; the library clears it after the first session.
    stage::UserDefault* store = stage::UserDefault::getInstance();
    // A missing key reads as true, so later sessions write nothing.
    if (store->getBoolForKey("isFirstRunAfterInstall", true)) {
        store->setBoolForKey("isFirstRunAfterInstall", false);
        store->flush();
    }
}

void SessionTimer::onSessionResumeTimer(float) { refreshHostSession(); }
