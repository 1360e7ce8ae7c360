// Skeleton animation and layout preloading on the real asset pack, headless:
// the home mascot's per-frame update alone and update plus draw (GL
// finished) for 1 and 50 instances, with draw calls and quads per frame (a
// skeleton of one atlas page is one draw, and instances of one page batch
// together); and the main-thread time of bringing up "game/json/themes_ui.json"
// with its pictures, loaded on the main thread against preloaded in the
// background first (the manual time counted is the main thread's: its frames
// while the worker and the decoder run, then building the layout).
// Run: LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy bench_SkeletonBench
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "GameFrames.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/loading/RVLayerJsonPreload.h"
#include "framework/skeleton/RVSkeletonAnimation.h"
#include "framework/skeleton/RVSkeletonDataCache.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/TextureCache.h"

namespace {

using namespace stage;
using Millis = std::chrono::duration<double, std::milli>;

constexpr const char* kMascotJson = "game/welcome/mascot/mascot.json";
constexpr const char* kMascotAtlas = "game/welcome/mascot/mascot.atlas";

bench::GameFrames& bench() {
    static bench::GameFrames instance;
    return instance;
}

/// A running scene with `count` mascots in a grid, each idling from a different moment.
Scene* mascotScene(int count) {
    Director::getInstance()->reset(Size(768, 1024));
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    RVSkeletonData* data = RVSkeletonDataCache::getInstance()->addSkeletonData(kMascotJson, kMascotAtlas);
    for (int i = 0; data != nullptr && i < count; ++i) {
        RVSkeletonAnimation* mascot = RVSkeletonAnimation::createWithData(data);
        mascot->setPosition(Point(80.0f + (i % 10) * 70.0f, 60.0f + (i / 10) * 190.0f));
        mascot->setScale(0.5f);
        mascot->playAnimation("idle", true, 0);
        mascot->getState()->getCurrent(0)->time = 0.13f * i;
        scene->addChild(mascot);
    }
    return data != nullptr ? scene : nullptr;
}

void BM_SkeletonUpdate(benchmark::State& state) {
    if (!bench().ok) return state.SkipWithError("no headless GL context");
    if (mascotScene(static_cast<int>(state.range(0))) == nullptr)
        return state.SkipWithError("no mascot in the pack");
    Director::getInstance()->setRenderer(nullptr);
    for (auto _ : state) bench().frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkeletonUpdate)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_SkeletonUpdateAndDraw(benchmark::State& state) {
    bench::GameFrames& s = bench();
    if (!s.ok) return state.SkipWithError("no headless GL context");
    if (mascotScene(static_cast<int>(state.range(0))) == nullptr)
        return state.SkipWithError("no mascot in the pack");
    Director::getInstance()->setRenderer(s.renderer);
    double drawCalls = 0, quads = 0;
    for (auto _ : state) {
        s.frame();
        s.renderer->finish();
        drawCalls += s.renderer->getFrameStats().drawCalls;
        quads += s.renderer->getFrameStats().quads;
    }
    state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    Director::getInstance()->setRenderer(nullptr);
}
BENCHMARK(BM_SkeletonUpdateAndDraw)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

/// Empties the texture cache so each round loads the pictures again.
void forgetPictures() {
    Director::getInstance()->reset(Size(768, 1024));
    AutoreleasePool::getInstance()->drain();
    TextureCache::getInstance()->removeAllTextures();
}

void BM_ThemesUiLoadedOnTheMainThread(benchmark::State& state) {
    bench::GameFrames& s = bench();
    if (!s.ok) return state.SkipWithError("no headless GL context");
    for (auto _ : state) {
        forgetPictures();
        const auto start = std::chrono::steady_clock::now();
        RefPtr<RVLayerJson> layout(RVLayerJson::create("game/json/themes_ui.json"));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(layout.get());
    }
    state.SetLabel("main thread: the whole load");
}
BENCHMARK(BM_ThemesUiLoadedOnTheMainThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ThemesUiPreloadedThenBuilt(benchmark::State& state) {
    bench::GameFrames& s = bench();
    if (!s.ok) return state.SkipWithError("no headless GL context");
    double frames = 0;
    for (auto _ : state) {
        forgetPictures();
        bool done = false;
        double mainThread = 0;
        RVLayerJsonPreload::getInstance()->asyncPreload("game/json/themes_ui.json", nullptr,
                                                        [&](const std::string&, void*) { done = true; });
        while (!done) {
            // Only the frames count: the waiting in between is the main thread's to spend on drawing.
            const auto start = std::chrono::steady_clock::now();
            s.frame();
            mainThread += Millis(std::chrono::steady_clock::now() - start).count();
            ++frames;
            std::this_thread::yield();
        }
        const auto start = std::chrono::steady_clock::now();
        RefPtr<RVLayerJson> layout(RVLayerJson::create("game/json/themes_ui.json"));
        mainThread += Millis(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(mainThread / 1000.0);
        benchmark::DoNotOptimize(layout.get());
    }
    state.counters["frames_waited"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.SetLabel("main thread: frames while preloading, then the build");
}
BENCHMARK(BM_ThemesUiPreloadedThenBuilt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
