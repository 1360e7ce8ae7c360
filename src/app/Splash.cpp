/*
 * Builds the following scene while the splash is on screen, then switches to it once the minimum
 * time has passed. Work starts when the enter transition finishes; the scene waits in nextScene,
 * whose being set also marks the switch as pending.
 */
#include "app/Splash.h"

#include "app/Welcome.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"

namespace {

stage::Scene* buildDefaultNextScene() { return Welcome::scene(); }

Splash::NextSceneBuilder s_nextSceneBuilder = buildDefaultNextScene;

}  // namespace

stage::Scene* Splash::scene() {
    stage::Scene* scene = stage::Scene::create();
    Splash* layer = Splash::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Splash* Splash::create() { return stage::makeAutoreleased(new Splash(), &Splash::init); }

bool Splash::init() {
    if (!stage::Layer::init()) return false;
    startTime = RVUtils::millisecond();
    return true;
}

Splash::~Splash() { STAGE_SAFE_RELEASE_NULL(nextScene); }

void Splash::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    if (nextScene) return;  // already waiting for the switch
    nextScene = s_nextSceneBuilder();
    if (!nextScene) {
        stage::log(stage::kLogWarn, "Splash", "the next scene could not be built; staying on the splash");
        return;
    }
    // The builder's scene is autoreleased, so this reference must carry it through the delay.
    nextScene->retain();
    // A build ending 1200 ms after init leaves 1800, a timer of 1.8 s; one ending after 3500 ms
    // gives -500 and switches at once.
    int64_t remaining = startTime + kMinimumMillis - RVUtils::millisecond();
    if (remaining > 0) {
        scheduleOnce(schedule_selector(Splash::onGotoNextSceneTimer),
                     static_cast<float>(remaining) / 1000.0f);
    } else {
        onGotoNextSceneTimer(0);
    }
}

void Splash::onGotoNextSceneTimer(float /*dt*/) {
    if (!nextScene) return;
    stage::Director::getInstance()->replaceScene(nextScene);
    RVUtils::callaction_void(14, "");
    // Nulling the pointer turns a second call into a no-op and leaves the destructor nothing to
    // release.
    STAGE_SAFE_RELEASE_NULL(nextScene);
}

void Splash::setNextSceneBuilder(NextSceneBuilder builder) {
    s_nextSceneBuilder = builder ? builder : buildDefaultNextScene;
}
