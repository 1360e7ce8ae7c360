#include "app/GameApplication.h"

#include "app/Common.h"
#include "app/Splash.h"
#include "framework/utils/RVUtils.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "widgets/RVScrollLayer.h"

float TO_SCALE_WIDTH = 1.0f;
float TO_SCALE_HEIGHT = 1.0f;

GameApplication::GameApplication(stage::GLView* view) : view_(view) { RVScrollLayer::registerLayoutKinds(); }

GameApplication::~GameApplication() { stage::AudioEngine::get()->end(); }

bool GameApplication::applicationDidFinishLaunching() {
    stage::Director* director = stage::Director::getInstance();
    // 1. the host surface's view
    director->setOpenGLView(view_.get());
    // 2. the design area covers the whole screen; what overflows is cut off
    view_->setDesignResolutionSize(kDesignWidth, kDesignHeight, stage::ResolutionPolicy::kNoBorder);
    // 3. both factors follow the visible width
    stage::Size visible = director->getVisibleSize();
    TO_SCALE_WIDTH = visible.width / kDesignWidth;
    TO_SCALE_HEIGHT = visible.width / kDesignHeight;
    // 4. sixty frames a second
    director->setAnimationInterval(1.0 / 60);
    // 5. the splash scene first
    director->runWithScene(Splash::scene());
    // 6. the session-start callback fires 2 s from now
    timer.sessionStart();
    // 7. every effect file preloaded once, so the first tap plays without a stall
    Common::loadEffect();
    // 8. before the first session callback: the bridge refuses some calls until started
    RVUtils::start();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    stage::Director* director = stage::Director::getInstance();
    director->stopAnimation();
    director->pause();
    RVUtils::pauseMusic();
    backgroundTime = RVUtils::millisecond();
}

void GameApplication::applicationWillEnterForeground() {
    stage::Director* director = stage::Director::getInstance();
    director->resume();
    director->startAnimation();
    RVUtils::resumeMusic();
    // Signed: a clock moved backwards makes a short stay.
    int64_t elapsed = static_cast<int64_t>(RVUtils::millisecond()) - backgroundTime;
    if (elapsed >= kSessionResumeMillis) {
        Common::showChartBoost(true, false, 2);
        timer.sessionResume();
    } else {
        stage::log(stage::kLogDebug, "RVUtils", "%s: %s %d", "applicationWillEnterForeground",
                   "session resume less than:", static_cast<int>(kSessionResumeMillis));
    }
}
