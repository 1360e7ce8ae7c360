#include "platform/VarnelleHost.h"

#include <memory>

#include "app/GameApplication.h"
#include "model/DesignAutosave.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/input/KeypadDispatcher.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/GLProgram.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/GLStateCache.h"
#include "stage/render/TextureCache.h"
#include "stage/services/NotificationCenter.h"

namespace {

std::unique_ptr<GameApplication> s_application;

stage::TouchDispatcher* touches() { return stage::Director::getInstance()->getTouchDispatcher(); }

}  // namespace

namespace VarnelleHost {

void initialise(int widthPixels, int heightPixels) {
    if (s_application) {
        contextRecreated();
        return;
    }
    if (widthPixels <= 0 || heightPixels <= 0) {
        stage::log(stage::kLogWarn, "VarnelleHost", "refusing a surface of %d x %d pixels", widthPixels,
                   heightPixels);
        return;
    }
    stage::GLView* view =
        stage::GLView::create(stage::Size(static_cast<float>(widthPixels), static_cast<float>(heightPixels)));
    s_application = std::make_unique<GameApplication>(view);
    s_application->applicationDidFinishLaunching();
}

bool isInitialised() { return s_application != nullptr; }

GameApplication* getApplication() { return s_application.get(); }

void runFrame() { stage::Director::getInstance()->mainLoop(); }

void touchesBegan(int count, const int ids[], const float xs[], const float ys[]) {
    touches()->handleTouchesBegan(count, ids, xs, ys);
}

void touchesMoved(int count, const int ids[], const float xs[], const float ys[]) {
    touches()->handleTouchesMoved(count, ids, xs, ys);
}

void touchesEnded(int count, const int ids[], const float xs[], const float ys[]) {
    touches()->handleTouchesEnded(count, ids, xs, ys);
}

void touchesCancelled(int count, const int ids[], const float xs[], const float ys[]) {
    touches()->handleTouchesCancelled(count, ids, xs, ys);
}

void keyBack() {
    stage::Director::getInstance()->getKeypadDispatcher()->dispatchKey(stage::KeypadKey::kBack);
}

void keyMenu() {
    stage::Director::getInstance()->getKeypadDispatcher()->dispatchKey(stage::KeypadKey::kMenu);
}

void enterBackground() {
    // What the player made is written before the host may end the process.
    stage::NotificationCenter::getInstance()->postNotification(DesignAutosave::kBackgroundEvent);
    if (s_application) s_application->applicationDidEnterBackground();
}

void enterForeground() {
    if (s_application) s_application->applicationWillEnterForeground();
}

void contextRecreated() {
    // 1. drawing state: the old GL names are dead
    stage::GLStateCache::getInstance()->invalidate();
    // The cast yields null for a renderer of another type, and then this step is skipped while the
    // rest of the rebuild still runs.
    if (auto* renderer = dynamic_cast<stage::GLRenderer*>(stage::Director::getInstance()->getRenderer())) {
        renderer->onContextRecreated();
    }
    // 2. default shaders and every cached texture
    stage::GLProgram::reloadAll();
    stage::TextureCache::getInstance()->reloadAllTextures();
    stage::RenderTexture::reloadAll();
    // 3. listeners rebuild what they drew themselves
    stage::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    // 4. GL defaults: forget whatever state the listeners left behind
    stage::GLStateCache::getInstance()->invalidate();
}

void shutdown() {
    if (s_application) {
        stage::NotificationCenter::getInstance()->postNotification(DesignAutosave::kClosingEvent);
        // No frame follows to drain what the last listeners made (the
        // closing save's capture, for one).
        stage::AutoreleasePool::getInstance()->drain();
    }
    // A design scene left just before may still be writing its last save.
    DesignAutosave::waitForAllWriters();
    s_application.reset();
}

}  // namespace VarnelleHost
