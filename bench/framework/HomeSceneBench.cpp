// The game's home scene, headless at 768 x 1024 on the real asset pack: its
// frame time (update and draw, GL finished) with its draw calls, quads and
// blended fill (in full-screen equivalents) per frame. The cold start of
// the program is ColdStartBench's.
// Run: LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy bench_HomeSceneBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/VarnelleHost.h"
#include "stage/base/Clock.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/HeadlessGLContext.h"
#include "stage/services/FileUtils.h"

namespace {

using namespace stage;

constexpr int64_t kFrameMicros = 16667;

struct Game {
    HeadlessGLContext context;
    GLRenderer* renderer = nullptr;
    RefPtr<RenderTexture> window;  // stands in for the window framebuffer
    ManualClock clock;
    bool ok = false;

    Game() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!context.create()) return;
        FileUtils::getInstance()->setSearchPaths({VARNELLE_BENCH_ASSET_DIR});
        Clock::install(&clock);
        renderer = new GLRenderer();
        window = RenderTexture::create(768, 1024);
        ViewState view = renderer->getViewState();
        view.windowFramebuffer = window->getFramebufferName();
        renderer->setViewState(view);
        Director::getInstance()->setRenderer(renderer);
        ok = true;
    }
    /// Steps frames of 1/60 s until the splash has handed over.
    void runToHome() {
        Scene* first = Director::getInstance()->getRunningScene();
        for (int i = 0; i < 400 && Director::getInstance()->getRunningScene() == first; ++i) frame();
    }
    void frame() {
        clock.advanceMicros(kFrameMicros);
        VarnelleHost::runFrame();
    }
};

Game& game() {
    static Game instance;
    return instance;
}

void BM_HomeSceneFrame(benchmark::State& state) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Director::getInstance()->reset(Size(768, 1024));
    Director::getInstance()->setRenderer(g.renderer);
    VarnelleHost::initialise(768, 1024);
    g.runToHome();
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
BENCHMARK(BM_HomeSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
