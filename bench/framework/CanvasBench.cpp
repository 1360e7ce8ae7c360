// The canvas on a 400 x 400 picture, headless EGL: a stroke of 1,000 touch
// moves with draw step 2 through the real touch dispatcher (stamps per
// second, and the time of one move event as a share of the 16.7 ms frame
// budget), and one undo push and one undo, each beside the tap it rides on.
// Each stroke ends with one read of the picture, so that the GL work is
// inside the measured time (a read of 400 x 400 against 1,000 moves).
// Run: bench_CanvasBench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/HeadlessGLContext.h"

namespace {

constexpr int kSide = 400;
constexpr int kMoves = 1000;
constexpr int kDrawStep = 2;
constexpr double kFrameBudgetMs = 1000.0 / 60;

struct Fixture {
    stage::HeadlessGLContext context;
    stage::GLRenderer* renderer = nullptr;  // lives for the whole run
    stage::RefPtr<stage::Scene> scene;
    std::string penFile;
    bool ok = false;

    Fixture() {
        if (!context.create()) return;
        renderer = new stage::GLRenderer();
        stage::Director::getInstance()->reset(stage::Size(768, 1024));
        stage::Renderer::setCurrent(renderer);
        scene = stage::Scene::create();
        stage::Director::getInstance()->runWithScene(scene);
        // A soft round 8 x 8 dot, as pens are.
        auto* dot = new stage::Image();
        dot->initWithSize(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                double d = std::hypot(x - 3.5, y - 3.5);
                auto a = static_cast<uint8_t>(d >= 4 ? 0 : 255 * (1 - d / 4));
                dot->setPixel(x, y, stage::Color4B(255, 80, 120, a));
            }
        penFile = (std::filesystem::temp_directory_path() / "varnelle_canvas_bench_dot.png").string();
        ok = dot->saveToFile(penFile);
        dot->release();
    }

    RVCanvas* makeCanvas() {
        RVCanvas* canvas = RVCanvas::create();
        canvas->setCanvasSize(kSide, kSide);
        RVPen* pen = RVPen::create(penFile.c_str());
        pen->setDrawStep(kDrawStep);
        canvas->setPen(pen);
        canvas->setTouchDrawEnabled(true, false, false, false);
        scene->addChild(canvas);
        return canvas;
    }
};

Fixture& fixture() {
    static auto* f = new Fixture();
    return *f;
}

stage::TouchDispatcher* dispatcher() { return stage::Director::getInstance()->getTouchDispatcher(); }

// A wavy path back and forth across the canvas, 3 points per move.
stage::Point pathPoint(int i) {
    float s = 3.0f * static_cast<float>(i);
    float lap = std::fmod(s, 2 * 360.0f);
    float x = 20 + (lap < 360 ? lap : 720 - lap);
    float y = 200 + 150 * std::sin(s / 97.0f);
    return stage::Point(x, y);
}

void syncPicture(RVCanvas* canvas) {
    stage::Image* image = canvas->getCanvasImageNew();
    benchmark::DoNotOptimize(image);
    if (image) image->release();
}

void BM_StrokeOf1000Moves(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RVCanvas* canvas = f.makeCanvas();
    double length = 0;
    for (int i = 1; i <= kMoves; ++i) length += pathPoint(i).distance(pathPoint(i - 1));
    for (auto _ : state) {
        dispatcher()->injectTouch(stage::TouchPhase::kBegan, 1, pathPoint(0));
        for (int i = 1; i <= kMoves; ++i)
            dispatcher()->injectTouch(stage::TouchPhase::kMoved, 1, pathPoint(i));
        dispatcher()->injectTouch(stage::TouchPhase::kEnded, 1, pathPoint(kMoves));
        syncPicture(canvas);
    }
    double stamps = std::floor(length / kDrawStep) + 1;
    state.counters["stamps"] = stamps;
    state.counters["stamps_per_s"] =
        benchmark::Counter(stamps * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves_per_s"] = benchmark::Counter(
        static_cast<double>(kMoves) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    canvas->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_StrokeOf1000Moves)->Unit(benchmark::kMillisecond);

// One tap at the canvas centre through the dispatcher, GL work finished.
void tapAndSync(RVCanvas* canvas) {
    dispatcher()->injectTouch(stage::TouchPhase::kBegan, 1, stage::Point(200, 200));
    dispatcher()->injectTouch(stage::TouchPhase::kEnded, 1, stage::Point(200, 200));
    syncPicture(canvas);
}

// A tap without history, the baseline of the next one.
void BM_TapWithoutUndo(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RVCanvas* canvas = f.makeCanvas();
    for (auto _ : state) {
        tapAndSync(canvas);
    }
    canvas->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_TapWithoutUndo)->Unit(benchmark::kMicrosecond);

// The same tap pushing one undo image (limit 4, so the oldest is dropped).
void BM_TapWithUndoPush(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RVCanvas* canvas = f.makeCanvas();
    canvas->enableUndo(true, 4, nullptr);
    for (auto _ : state) {
        tapAndSync(canvas);
    }
    canvas->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_TapWithUndoPush)->Unit(benchmark::kMicrosecond);

// One undo: upload of the image, new framebuffer, the engine's kept copy.
void BM_Undo(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RVCanvas* canvas = f.makeCanvas();
    canvas->enableUndo(true, 4, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        tapAndSync(canvas);
        state.ResumeTiming();
        benchmark::DoNotOptimize(canvas->undo());
    }
    canvas->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);

// Prints one move event against the frame budget after the runs.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.benchmark_name().find("BM_StrokeOf1000Moves") == std::string::npos || run.iterations == 0)
                continue;
            double msPerStroke = run.GetAdjustedRealTime();  // reported in milliseconds
            double msPerMove = msPerStroke / kMoves;
            std::printf("one move event: %.4f ms = %.2f%% of the %.1f ms frame budget\n", msPerMove,
                        100 * msPerMove / kFrameBudgetMs, kFrameBudgetMs);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
