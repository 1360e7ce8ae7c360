// The game's home scene, headless at 768 x 1024 on the real asset pack: its
// frame time (update and draw, GL finished) with its draw calls, quads and
// blended fill (in full-screen equivalents) per frame; the same for the
// desktop host's painting demo, the nail design model and the design
// scene. The cold start of the program is ColdStartBench's.
// Run: LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy bench_HomeSceneBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "CanvasDemoScene.h"
#include "GameFrames.h"
#include "model/ModelLayer.h"
#include "platform/VarnelleHost.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/GLRenderer.h"

namespace {

using namespace stage;

struct Game : bench::GameFrames {
    /// Steps frames of 1/60 s until the splash has handed over.
    void runToHome() {
        Scene* first = Director::getInstance()->getRunningScene();
        for (int i = 0; i < 400 && Director::getInstance()->getRunningScene() == first; ++i) frame();
    }
};

Game& game() {
    static Game instance;
    return instance;
}

// Frames of the running scene after `enter` set it up: median time, draw
// calls, quads and blended fill per frame.
template <class Enter>
void measureFrames(benchmark::State& state, Enter enter) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Director::getInstance()->reset(Size(768, 1024));
    Director::getInstance()->setRenderer(g.renderer);
    VarnelleHost::initialise(768, 1024);
    g.runToHome();
    enter(g);
    double drawCalls = 0, quads = 0, blended = 0;
    std::vector<double> frameMillis;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        g.frame();
        g.renderer->finish();
        frameMillis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        drawCalls += g.renderer->getFrameStats().drawCalls;
        quads += g.renderer->getFrameStats().quads;
        blended += g.renderer->getBlendedScreens();
    }
    std::sort(frameMillis.begin(), frameMillis.end());
    state.counters["median_ms"] = frameMillis.empty() ? 0 : frameMillis[frameMillis.size() / 2];
    state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    state.counters["blended_screens"] = benchmark::Counter(blended, benchmark::Counter::kAvgIterations);
    VarnelleHost::shutdown();
}

void BM_HomeSceneFrame(benchmark::State& state) {
    measureFrames(state, [](Game&) {});
}
BENCHMARK(BM_HomeSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The desktop host's painting demo, its canvas painted on once first.
void BM_CanvasDemoFrame(benchmark::State& state) {
    measureFrames(state, [](Game& g) {
        Director::getInstance()->replaceScene(varnelle::desktop::CanvasDemoScene::create());
        for (int i = 0; i < 3; ++i) g.frame();
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        touches->injectTouch(TouchPhase::kBegan, 1, Point(200, 500));
        for (int i = 1; i <= 30; ++i)
            touches->injectTouch(TouchPhase::kMoved, 1, Point(200 + 10.f * i, 500 + 5.f * i));
        touches->injectTouch(TouchPhase::kEnded, 1, Point(500, 650));
        g.frame();
    });
}
BENCHMARK(BM_CanvasDemoFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The nail design model (the hand of the design scene, its live theme) on a
// scene of its own, as the design scene will show it.
void BM_DesignModelFrame(benchmark::State& state) {
    measureFrames(state, [](Game& g) {
        Scene* scene = Scene::create();
        ModelLayer* hand = ModelLayer::create("game/json/hand.json", "game/json/finger.json",
                                              "game/json/hand.plist", nullptr);
        if (hand) {
            hand->setCurThemeName("live");
            scene->addChild(hand);
        }
        Director::getInstance()->replaceScene(scene);
        for (int i = 0; i < 3; ++i) g.frame();
    });
}
BENCHMARK(BM_DesignModelFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The design scene as a child reaches it: play on the home scene, then the
// first theme of the chooser (the hand with its panels and item list).
void BM_DesignSceneFrame(benchmark::State& state) {
    measureFrames(state, [](Game& g) {
        auto tap = [&](float x, float y, int frames) {
            TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
            touches->injectTouch(TouchPhase::kBegan, 1, Point(x, y));
            g.frame();
            touches->injectTouch(TouchPhase::kEnded, 1, Point(x, y));
            for (int i = 0; i < frames; ++i) g.frame();
        };
        for (int i = 0; i < 60; ++i) g.frame();
        tap(384, 470, 240);  // play, then the chooser comes in
        tap(384, 512, 180);  // the theme in the middle
    });
}
BENCHMARK(BM_DesignSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
