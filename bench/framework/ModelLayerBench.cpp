// One hand of the design scene on the real asset pack, headless EGL at
// 768 x 1024: building a ModelLayer (both layouts, the configuration, five
// nails with their canvases and pictures) with a cold and a warm texture
// cache; one painting move on the finger page together with the frame that
// composes it onto the nail (update, draw, GL finished); and applying a
// painted, stickered and dotted nail to the four others. Each reports its
// median time as a share of the 16.7 ms frame budget.
// Run at two cores and on all cores (llvmpipe threads follow LP_NUM_THREADS):
//   taskset -c 0,1 env LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy bench_ModelLayerBench
//   SDL_AUDIODRIVER=dummy bench_ModelLayerBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameFrames.h"
#include "app/Common.h"
#include "app/GameApplication.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/FlowerPointLayer.h"
#include "model/ModelLayer.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/GLRenderer.h"

namespace {

using namespace stage;

struct Stage : bench::GameFrames {
    RefPtr<Scene> scene;

    Stage() {
        if (!ok) return;
        TO_SCALE_WIDTH = 1.0f;
        Common::loadEffect();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        frame();
    }
    ModelLayer* hand() {
        ModelLayer* layer = ModelLayer::create("game/json/hand.json", "game/json/finger.json",
                                               "game/json/hand.plist", nullptr);
        layer->setCurThemeName("live");
        scene->addChild(layer);
        return layer;
    }
    void drop(ModelLayer* layer) {
        layer->removeFromParentAndCleanup(true);
        AutoreleasePool::getInstance()->drain();
    }
    /// A hand showing nail 1 with the polish pen in hand.
    ModelLayer* paintingHand() {
        ModelLayer* layer = hand();
        frame();
        layer->showPage(kPageFinger, 1);
        layer->setCurCategoryName("pure_color");
        layer->switchItem("pure_color", "live", "004.png");
        frame();
        return layer;
    }
    Point onNail(ModelLayer* layer, float fx, float fy) const {
        RVSprite* nail = layer->getFingerLayout()->getSubSpriteByKey("finger_nail");
        return nail->convertToWorldSpace(
            Point(nail->getContentSize().width * fx, nail->getContentSize().height * fy));
    }
};

Stage* stageOrSkip(benchmark::State& state) { return bench::sharedOrSkip<Stage>(state); }

void createHand(benchmark::State& state, bool cold) {
    Stage* ready = stageOrSkip(state);
    if (!ready) return;
    Stage& s = *ready;
    s.drop(s.hand());  // a warm cache holds every picture of a hand
    bench::timeBuilds(
        state, s.renderer, cold, [&s] { return s.hand(); }, [&s](ModelLayer* layer) { s.drop(layer); });
}

void BM_ModelLayerCreateCold(benchmark::State& state) { createHand(state, true); }
BENCHMARK(BM_ModelLayerCreateCold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ModelLayerCreateWarm(benchmark::State& state) { createHand(state, false); }
BENCHMARK(BM_ModelLayerCreateWarm)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PaintingMoveWithItsFrame(benchmark::State& state) {
    Stage* ready = stageOrSkip(state);
    if (!ready) return;
    Stage& s = *ready;
    ModelLayer* layer = s.paintingHand();
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->injectTouch(TouchPhase::kBegan, 1, s.onNail(layer, 0.1f, 0.1f));
    s.frame();
    std::vector<double> millis;
    int step = 0;
    double quads = 0;
    for (auto _ : state) {
        // Back and forth across the nail, about 6 points per move.
        float t = static_cast<float>(step++ % 100) / 100.0f;
        float fx = step / 100 % 2 == 0 ? t : 1 - t;
        auto start = std::chrono::steady_clock::now();
        touches->injectTouch(TouchPhase::kMoved, 1, s.onNail(layer, 0.05f + 0.9f * fx, 0.2f + 0.6f * t));
        s.frame();
        s.renderer->finish();
        millis.push_back(bench::since(start));
        quads += s.renderer->getFrameStats().quads;
    }
    touches->injectTouch(TouchPhase::kEnded, 1, s.onNail(layer, 0.5f, 0.5f));
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    bench::reportBudget(state, millis);
    s.drop(layer);
}
BENCHMARK(BM_PaintingMoveWithItsFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ApplyAllFingers(benchmark::State& state) {
    Stage* ready = stageOrSkip(state);
    if (!ready) return;
    Stage& s = *ready;
    ModelLayer* layer = s.paintingHand();
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->injectTouch(TouchPhase::kBegan, 1, s.onNail(layer, 0.1f, 0.5f));
    touches->injectTouch(TouchPhase::kMoved, 1, s.onNail(layer, 0.9f, 0.5f));
    s.frame();
    touches->injectTouch(TouchPhase::kEnded, 1, s.onNail(layer, 0.9f, 0.5f));
    layer->setCurCategoryName("nail_wrap");
    layer->switchItem("nail_wrap", "live", "003.png");
    layer->setCurCategoryName("diamond");
    layer->switchItem("diamond", "live", "002.png");
    layer->switchItem("diamond", "live", "005.png");
    layer->setCurCategoryName("flowerPrint");
    layer->setFlowerPrintImage("game/kits/flowerPrint/dot/002/002_001.png");
    for (float fx : {0.2f, 0.4f, 0.6f, 0.8f}) {
        touches->injectTouch(TouchPhase::kBegan, 2, s.onNail(layer, fx, 0.7f));
        touches->injectTouch(TouchPhase::kEnded, 2, s.onNail(layer, fx, 0.7f));
    }
    s.frame();
    std::vector<double> millis;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        layer->applyAllFingers();
        s.renderer->finish();
        millis.push_back(bench::since(start));
        state.PauseTiming();
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    bench::reportBudget(state, millis);
    s.drop(layer);
}
BENCHMARK(BM_ApplyAllFingers)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
