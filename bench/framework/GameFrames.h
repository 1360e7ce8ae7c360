// The set-up the game benchmarks share: the program's headless GL bench (its
// renderer and the 768 x 1024 stand-in window), the real asset pack on the
// search path, a manual clock that each frame moves on by 1/60 s, and the
// director at 768 x 1024 drawing with that renderer.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/GLBench.h"
#include "stage/base/Clock.h"
#include "stage/core/Director.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"

namespace bench {

/// One frame at 60 frames a second, in milliseconds.
constexpr double kFrameBudgetMs = 1000.0 / 60;

/// Milliseconds from `start` to now.
inline double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Reports the median of `millis` and its share of one frame's budget.
inline void reportBudget(benchmark::State& state, std::vector<double>& millis) {
    std::sort(millis.begin(), millis.end());
    double median = millis.empty() ? 0 : millis[millis.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["budget_share"] = median / kFrameBudgetMs;
}

struct GameFrames {
    static constexpr int64_t kFrameMicros = 16667;

    stage::GLRenderer* renderer = nullptr;  // the GL bench's, lives for the whole run
    stage::ManualClock clock;
    bool ok = false;

    GameFrames() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GLBench& gl = GLBench::get();
        if (!gl.ok) return;
        renderer = gl.renderer;
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_BENCH_ASSET_DIR});
        stage::Clock::install(&clock);
        stage::Director::getInstance()->reset(stage::Size(768, 1024));
        stage::Director::getInstance()->setRenderer(renderer);
        ok = true;
    }
    GameFrames(const GameFrames&) = delete;
    GameFrames& operator=(const GameFrames&) = delete;

    void frame() {
        clock.advanceMicros(kFrameMicros);
        stage::Director::getInstance()->mainLoop();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};

/// Times `build` once a round (the GL work it queued finished), with the
/// texture cache emptied first when `cold`, and reports the median against a
/// frame's budget; `drop` gets what `build` made, outside the timing.
template <class Build, class Drop>
void timeBuilds(benchmark::State& state, stage::GLRenderer* renderer, bool cold, Build build, Drop drop) {
    std::vector<double> millis;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) stage::TextureCache::getInstance()->removeAllTextures();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        auto made = build();
        renderer->finish();
        millis.push_back(since(start));
        state.PauseTiming();
        drop(made);
        state.ResumeTiming();
    }
    reportBudget(state, millis);
}

/// The program's one `Stage` (a GameFrames with the benchmark's own set-up,
/// made on first use and kept until exit), or null with the benchmark skipped
/// when there is no GL context.
template <class Stage>
Stage* sharedOrSkip(benchmark::State& state) {
    static auto* stage = new Stage();
    if (stage->ok) return stage;
    state.SkipWithError("no headless GL context");
    return nullptr;
}

}  // namespace bench
