/*
 * Runs the game one frame at a time and switches scenes between the scheduler tick and drawing. A
 * scene change or shutdown requested during a frame is only recorded, in nextScene_ or
 * endRequested_, and mainLoop carries it out at a fixed point. Scene and view pointers are counted
 * by hand: retained when stored, released when dropped. reset and purge share one teardown, while
 * reset, resume and startAnimation set nextDeltaTimeZero_ so that the time before them never
 * reaches the timers.
 */
#include "stage/core/Director.h"

#include "stage/actions/ActionManager.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/core/GLView.h"
#include "stage/core/Scene.h"
#include "stage/core/Scheduler.h"
#include "stage/core/TransitionFade.h"
#include "stage/input/KeypadDispatcher.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/Renderer.h"
#include "stage/render/TextureCache.h"

namespace stage {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* s_instance = new Director();
    return s_instance;
}

Director::Director()
    : touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
    scheduler_ = Scheduler::create();
    scheduler_->retain();
    actionManager_ = ActionManager::create();
    actionManager_->retain();
    registerActionManager();
}

Director::~Director() = default;

// Needed in the constructor and again after unscheduleAll, which drops this update along with the
// rest; without it no action would advance.
void Director::registerActionManager() {
    scheduler_->scheduleUpdate(schedule_selector(ActionManager::update), actionManager_,
                               Scheduler::kPrioritySystem, false);
}

void Director::clearSceneAndHandlers() {
    // The scene leaves first, while its timers, actions and delegates are still registered, so its
    // exit callbacks can remove them normally; whatever they leave behind is cleared next.
    removeRunningScene();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    registerActionManager();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->forgetTouches();
    keypadDispatcher_->removeAllDelegates();
}

void Director::reset(const Size& frameSizeInPixels) {
    endRequested_ = false;
    clearSceneAndHandlers();
    touchDispatcher_->setDispatchEvents(true);
    // The view comes autoreleased and the director retains it; the drain at the end gives up the
    // pool's reference and leaves the director's.
    setOpenGLView(GLView::create(frameSizeInPixels));
    setRenderer(nullptr);
    animationInterval_ = 1.0 / 60;
    paused_ = false;
    animating_ = true;
    ended_ = false;
    nextDeltaTimeZero_ = true;
    deltaTime_ = 0;
    totalFrames_ = 0;
    AutoreleasePool::getInstance()->drain();
}

// ------------------------------------------------------------------- scenes

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        log(kLogWarn, "Director", "runWithScene: null scene ignored");
        return;
    }
    if (runningScene_ != nullptr || nextScene_ != nullptr) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so a runWithScene call made inside that callback finds a running scene
    // and queues its own instead of nesting.
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log(kLogWarn, "Director", "replaceScene: null scene ignored");
        return;
    }
    // Retained before the old pending scene is released, so asking twice for the same scene cannot
    // destroy it in between.
    scene->retain();
    if (nextScene_ != nullptr) nextScene_->release();
    nextScene_ = scene;
}

// Needs a pending scene, which mainLoop checks. nextScene_ is emptied before any callback runs, so
// a replaceScene made inside one is kept for the next frame.
void Director::setNextScene() {
    Scene* next = nextScene_;  // its reference moves to runningScene_
    nextScene_ = nullptr;
    Scene* previous = runningScene_;
    // Replacing the running scene with itself leaves it retained once for each pointer; the extra
    // reference is dropped and no enter or exit callback runs.
    if (next == previous) {
        next->release();
        return;
    }
    auto* toTransition = dynamic_cast<TransitionFade*>(next);
    auto* fromTransition = dynamic_cast<TransitionFade*>(previous);
    // A transition that hands over to its incoming scene has entered it already.
    const bool handedOver = fromTransition != nullptr && fromTransition->getInScene() == next;
    runningScene_ = next;
    if (previous != nullptr) {
        if (toTransition != nullptr) {
            // The transition keeps showing the outgoing scene and ends it itself.
            toTransition->takeOutScene(previous);
        } else {
            previous->onExitTransitionDidStart();
            previous->onExit();
            previous->cleanup();
        }
        previous->release();
    }
    if (!handedOver) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::removeRunningScene() {
    if (nextScene_ != nullptr) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_ != nullptr) {
        Scene* scene = runningScene_;
        // Cleared before the callbacks, so getRunningScene already returns null while the scene
        // exits.
        runningScene_ = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
}

// --------------------------------------------------------------- frame loop

void Director::mainLoop() {
    // Tested before animating_, so a requested end is carried out even while the animation is
    // stopped.
    if (endRequested_) {
        endRequested_ = false;
        purge();
        return;
    }
    if (!animating_) return;

    calculateDeltaTime();
    // Pictures decoded in the background are uploaded and handed over first,
    // so this frame's timers and actions already see them.
    TextureCache::getInstance()->pumpCompletions();
    if (paused_) {
        deltaTime_ = 0;
    } else {
        scheduler_->update(deltaTime_);
    }
    // Coming after the tick, this lets a replaceScene from a timer or action take effect in the
    // same frame, and the new scene is the one drawn below.
    if (nextScene_ != nullptr) setNextScene();
    if (renderer_ != nullptr) {
        if (glView_ != nullptr) {
            ViewState view = renderer_->getViewState();  // keeps the host's window framebuffer
            view.frameSizeInPixels = glView_->getFrameSize();
            view.designSize = glView_->getDesignResolutionSize();
            view.scaleX = glView_->getScaleX();
            view.scaleY = glView_->getScaleY();
            view.viewport = glView_->getViewPortRect();
            renderer_->setViewState(view);
        }
        renderer_->beginFrame();
        if (runningScene_ != nullptr) runningScene_->visit(renderer_, AffineTransform::IDENTITY);
        renderer_->endFrame();
    }
    ++totalFrames_;
    // Drained last, so objects that only the pool still holds stay valid until drawing is done.
    AutoreleasePool::getInstance()->drain();
}

void Director::calculateDeltaTime() {
    int64_t now = Clock::get()->nowMicros();
    if (nextDeltaTimeZero_) {
        deltaTime_ = 0;
        nextDeltaTimeZero_ = false;
    } else {
        // Microseconds become seconds and are then limited: 16,000 gives 0.016; 400,000 gives 0.4,
        // which exceeds 0.25 and becomes one interval, about 0.0167 by default; a backward step
        // gives 0.
        double delta = static_cast<double>(now - lastTimeMicros_) / 1e6;
        if (delta < 0) {
            delta = 0;
        } else if (delta > kMaxFrameDelta) {
            delta = animationInterval_;
        }
        deltaTime_ = static_cast<float>(delta);
    }
    lastTimeMicros_ = now;
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative values.
    if (!(seconds > 0)) {
        log(kLogWarn, "Director", "animation interval %f refused", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::pause() { paused_ = true; }

void Director::resume() {
    // A resume without a pause must not set the flag below, or a running game would lose one
    // frame's worth of time.
    if (!paused_) return;
    paused_ = false;
    nextDeltaTimeZero_ = true;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    if (animating_) return;
    animating_ = true;
    nextDeltaTimeZero_ = true;
}

void Director::end() { endRequested_ = true; }

// Unlike reset, this leaves the view, the renderer and the frame count as they are.
void Director::purge() {
    clearSceneAndHandlers();
    animating_ = false;
    ended_ = true;
    AutoreleasePool::getInstance()->drain();
}

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    Renderer::setCurrent(renderer);
}

// --------------------------------------------------------------------- view

void Director::setOpenGLView(GLView* view) {
    if (view == glView_) return;
    if (view != nullptr) view->retain();
    if (glView_ != nullptr) glView_->release();
    glView_ = view;
}

Size Director::getWinSize() const { return glView_ ? glView_->getDesignResolutionSize() : Size::ZERO; }
Size Director::getVisibleSize() const { return glView_ ? glView_->getVisibleSize() : Size::ZERO; }
Point Director::getVisibleOrigin() const { return glView_ ? glView_->getVisibleOrigin() : Point::ZERO; }
Size Director::getFrameSize() const { return glView_ ? glView_->getFrameSize() : Size::ZERO; }
float Director::getScaleX() const { return glView_ ? glView_->getScaleX() : 1.0f; }
float Director::getScaleY() const { return glView_ ? glView_->getScaleY() : 1.0f; }
Rect Director::getViewPortRect() const { return glView_ ? glView_->getViewPortRect() : Rect::ZERO; }

Point Director::convertToGL(const Point& pixelFromTopLeft) const {
    return glView_ ? glView_->convertToPoints(pixelFromTopLeft) : pixelFromTopLeft;
}

}  // namespace stage
