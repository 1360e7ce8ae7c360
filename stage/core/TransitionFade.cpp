/*
 * Runs the entering and leaving calls of two scenes around a timed fade. onEnter() notifies both
 * scenes and starts the per-frame update; update() advances the elapsed time, from which progress,
 * shown scene and overlay opacity follow. When the time is up it asks the director for the
 * incoming scene, and onExit() settles both scenes. takeOutScene() has to come before onEnter(),
 * or the outgoing scene is not told that the transition started.
 */
#include "stage/core/TransitionFade.h"

#include <algorithm>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"
#include "stage/input/TouchDispatcher.h"

namespace stage {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return makeAutoreleased(new TransitionFade(), &TransitionFade::initWithDuration, duration, scene, color);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (scene == nullptr) {
        log(kLogWarn, "TransitionFade", "no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    duration_ = std::max(0.0f, duration);
    inScene_ = scene;
    inScene_->retain();
    overlay_ = LayerColor::create(Color4B(color, 0));
    addChild(overlay_);
    return true;
}

TransitionFade::~TransitionFade() {
    STAGE_SAFE_RELEASE(inScene_);
    STAGE_SAFE_RELEASE(outScene_);
}

void TransitionFade::takeOutScene(Scene* scene) {
    // Retained before the release, so handing over the scene already held does not destroy it.
    STAGE_SAFE_RETAIN(scene);
    STAGE_SAFE_RELEASE(outScene_);
    outScene_ = scene;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    if (outScene_ != nullptr) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    elapsed_ = 0;
    finished_ = false;
    updateOverlay();
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    updateOverlay();
    if (elapsed_ >= duration_) {
        finished_ = true;
        unscheduleUpdate();
        // Takes effect after this tick, in the same frame.
        Director::getInstance()->replaceScene(inScene_);
    }
}

void TransitionFade::onExit() {
    Scene::onExit();
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->setDispatchEvents(true);
    if (outScene_ != nullptr) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    if (director->getRunningScene() == inScene_) {
        inScene_->onEnterTransitionDidFinish();
    } else {
        // Replaced by something else before the hand-over: the incoming scene never ran.
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
        inScene_->cleanup();
    }
}

float TransitionFade::getProgress() const {
    // Avoids dividing by zero: without a duration, progress jumps from 0 to 1 when the first
    // update finishes the fade.
    if (duration_ <= 0) return finished_ ? 1.0f : 0.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

Scene* TransitionFade::getShownScene() const { return getProgress() < 0.5f ? outScene_ : inScene_; }

void TransitionFade::updateOverlay() {
    float t = getProgress();
    // The cover rises to 1 at the middle and falls again: t 0.25 and t 0.75 both give 0.5, which
    // rounds to opacity 128.
    float cover = t < 0.5f ? t * 2 : (1 - t) * 2;
    overlay_->setOpacity(static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255 + 0.5f));
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!visible_) return;
    // The transition does not add the two scenes as children, so the shown one is visited by hand,
    // before the overlay that covers it.
    if (Scene* shown = getShownScene()) shown->visit(renderer, parentTransform);
    Scene::visit(renderer, parentTransform);
}

}  // namespace stage
