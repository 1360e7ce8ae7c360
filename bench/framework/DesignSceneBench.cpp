// The design scene on the real asset pack, headless EGL at 768 x 1024:
// building a MakeupScene (panels, menus, both hands, the pop-up menu) with a
// cold and a warm texture cache, and the frame time (update, draw, GL
// finished) with its draw calls on the hand page and on the finger page
// while a finger paints across the nail. Each frame benchmark also reports
// the blended fill: the screen area of everything drawn with blending, in
// full-screen equivalents (the goal is at most 3; the opaque background is
// drawn without blending and does not count).
// Run at two cores and on all cores (llvmpipe threads follow LP_NUM_THREADS):
//   taskset -c 0,1 env LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy bench_DesignSceneBench
//   SDL_AUDIODRIVER=dummy bench_DesignSceneBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameFrames.h"
#include "app/Common.h"
#include "app/GameApplication.h"
#include "design/MakeupScene.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/ModelLayer.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"
#include "stage/core/Scene.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/GLRenderer.h"

namespace {

using namespace stage;

struct Game : bench::GameFrames {
    Game() {
        if (!ok) return;
        TO_SCALE_WIDTH = 1.0f;
        TO_SCALE_HEIGHT = 0.75f;
        Common::loadEffect();
        RVUtils::start();
        // The chooser opens only until it has been closed once.
        MakeupScene::s_themeChooserLeft = true;
        Director::getInstance()->runWithScene(Scene::create());
        frame();
    }
    /// A design scene entered and settled.
    MakeupScene* enter() {
        Scene* scene = MakeupScene::scene();
        Director::getInstance()->replaceScene(scene);
        frames(30);
        return dynamic_cast<MakeupScene*>(scene->getChildren().at(0));
    }
    void leave() {
        Director::getInstance()->replaceScene(Scene::create());
        frames(2);
        AutoreleasePool::getInstance()->drain();
    }
};

Game& game() {
    static auto* g = new Game();
    return *g;
}

/// The on-screen area of `node`'s box, clipped to the visible rectangle.
double visibleArea(const Node* node, const Size& size, const Rect& screen) {
    Rect box = node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
    float w = std::min(box.getMaxX(), screen.getMaxX()) - std::max(box.getMinX(), screen.getMinX());
    float h = std::min(box.getMaxY(), screen.getMaxY()) - std::max(box.getMinY(), screen.getMinY());
    return w > 0 && h > 0 ? static_cast<double>(w) * h : 0;
}

/// Screen area drawn with blending under `node`: visible sprites (render
/// textures' too) and colour layers; an opaque (unblended) sprite does not count.
double blendedArea(const Node* node, const Rect& screen) {
    if (!node->isVisible()) return 0;
    double area = 0;
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        if (sprite->getBlendFunc() != BlendFunc::DISABLE && sprite->getOpacity() > 0 &&
            sprite->getTexture()) {
            area += visibleArea(sprite, sprite->getContentSize(), screen);
        }
    } else if (auto* colour = dynamic_cast<const LayerColor*>(node)) {
        if (colour->getOpacity() > 0) area += visibleArea(colour, colour->getContentSize(), screen);
    } else if (auto* texture = dynamic_cast<const RenderTexture*>(node)) {
        if (texture->getSprite()) area += blendedArea(texture->getSprite(), screen);
    }
    for (const Node* child : node->getChildren()) area += blendedArea(child, screen);
    return area;
}

double blendedFullScreens() {
    Director* director = Director::getInstance();
    const Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    return blendedArea(director->getRunningScene(), screen) / (screen.size.width * screen.size.height);
}

void buildScene(benchmark::State& state, bool cold) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    g.enter();  // a warm cache holds every picture of the scene
    g.leave();
    bench::timeBuilds(
        state, g.renderer, cold, [] { return RefPtr<Scene>(MakeupScene::scene()); },
        [](RefPtr<Scene>& scene) {
            scene = nullptr;
            AutoreleasePool::getInstance()->drain();
        });
}

void BM_MakeupSceneBuildCold(benchmark::State& state) { buildScene(state, true); }
BENCHMARK(BM_MakeupSceneBuildCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MakeupSceneBuildWarm(benchmark::State& state) { buildScene(state, false); }
BENCHMARK(BM_MakeupSceneBuildWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

/// Frames of the entered scene; `move` runs before each (a finger step, or nothing).
template <typename Move>
void measureFrames(benchmark::State& state, Game& g, Move move) {
    std::vector<double> millis;
    double drawCalls = 0, quads = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        move();
        g.frame();
        g.renderer->finish();
        millis.push_back(bench::since(start));
        drawCalls += g.renderer->getFrameStats().drawCalls;
        quads += g.renderer->getFrameStats().quads;
    }
    state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    state.counters["blended_screens"] = blendedFullScreens();
    bench::reportBudget(state, millis);
}

void BM_DesignSceneFrameHandPage(benchmark::State& state) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    MakeupScene* scene = g.enter();
    // The bracelet list open over the hand, as a player sees it most.
    scene->menuClicked(scene->getUINode("btn_bracelet#bracelet"), nullptr);
    g.frames(40);
    measureFrames(state, g, [] {});
    g.leave();
}
BENCHMARK(BM_DesignSceneFrameHandPage)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_DesignSceneFrameFingerPagePainting(benchmark::State& state) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    MakeupScene* scene = g.enter();
    ModelLayer* hand = scene->getCurrentHand();
    hand->showPage(kPageFinger, 3);
    scene->menuClicked(scene->getUINode("btn_pure#pure_color"), nullptr);
    g.frames(40);
    hand->switchItem("pure_color", "live", "005.png");
    g.frames(30);
    RVSprite* nail = hand->getFingerLayout()->getSubSpriteByKey("finger_nail");
    auto onNail = [nail](float fx, float fy) {
        return nail->convertToWorldSpace(
            Point(nail->getContentSize().width * fx, nail->getContentSize().height * fy));
    };
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->injectTouch(TouchPhase::kBegan, 1, onNail(0.1f, 0.2f));
    int step = 0;
    measureFrames(state, g, [&] {
        // Back and forth across the nail, about 6 points per move.
        float t = static_cast<float>(step++ % 100) / 100.0f;
        float fx = step / 100 % 2 == 0 ? t : 1 - t;
        touches->injectTouch(TouchPhase::kMoved, 1, onNail(0.05f + 0.9f * fx, 0.2f + 0.6f * t));
    });
    touches->injectTouch(TouchPhase::kEnded, 1, onNail(0.5f, 0.5f));
    g.leave();
}
BENCHMARK(BM_DesignSceneFrameFingerPagePainting)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
