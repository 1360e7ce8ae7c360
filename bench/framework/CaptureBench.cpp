// A screenshot of a photo-like 768 x 1024 scene (a noisy full-screen picture
// and a few colour layers) captured and saved as PNG, the scene running in
// the director frame after frame (update, draw, GL finished). Ours: the
// capture on the frame, the encoding and the crash-safe write on the
// screenshot writer's worker, its result taken back in a later frame (as
// the album save does); the figure is the longest frame from the capture
// until the result is back (goal: at most 50 ms). The peer: the same
// capture and save done on the frame itself, the frame that takes. Also the
// time from the capture until the file is written (ours) and the capture
// alone. Run: bench_CaptureBench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/GLBench.h"
#include "common/SideBySide.h"
#include "framework/utils/RVScreenshotWriter.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Random.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/core/LayerColor.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Texture2D.h"

namespace {

using namespace stage;

struct Fixture {
    bench::GLBench& gl = bench::GLBench::get();
    RefPtr<Scene> scene;
    std::string path;
    bool ok = false;

    Fixture() {
        if (!gl.ok) return;
        Director* director = Director::getInstance();
        director->reset(Size(768, 1024));
        director->getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::kNoBorder);
        director->setRenderer(gl.renderer);
        Renderer::setCurrent(gl.renderer);
        scene = Scene::create();
        // Photo-like: smooth colour with grain, which PNG cannot squeeze much.
        auto* picture = new Image();
        picture->initWithSize(768, 1024);
        Random48 random(5);
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 768; ++x) {
                auto grain = static_cast<int>(random.nextLong() % 24);
                picture->setPixel(
                    x, y,
                    Color4B(static_cast<uint8_t>(x / 3 + grain), static_cast<uint8_t>(y / 4 + grain),
                            static_cast<uint8_t>(96 + grain), 255));
            }
        Sprite* background = Sprite::createWithTexture(Texture2D::createWithImage(picture));
        picture->release();
        background->setPosition(384, 512);
        scene->addChild(background);
        for (int i = 0; i < 8; ++i) {
            LayerColor* layer =
                LayerColor::create(Color4B(255, static_cast<uint8_t>(i * 30), 0, 160), 200, 120);
            layer->setPosition(static_cast<float>(40 + i * 60), static_cast<float>(80 + i * 100));
            scene->addChild(layer);
        }
        director->runWithScene(scene);
        path = (std::filesystem::temp_directory_path() / "varnelle_capture_bench.png").string();
        ok = true;
    }

    void frame() {
        Director::getInstance()->mainLoop();
        gl.renderer->finish();
    }
};

Fixture& fixture() {
    static auto* f = new Fixture();
    return *f;
}

void BM_CaptureAndSavePng768x1024(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    f.frame();
    std::vector<double> untilWritten;
    RVScreenshotWriter* writer = RVScreenshotWriter::getInstance();
    auto ours = [&] {
        // The longest frame of the save, its first frame (the capture) included.
        double longest = 0;
        bool back = false;
        double total = bench::millisecondsOf([&] {
            longest = bench::millisecondsOf([&] {
                f.frame();
                RVUtils::captureScreen(f.scene.get(), false);
                writer->writeLater(RVUtils::getLastScreenShotImage(), f.path, false, false,
                                   [&](bool) { back = true; });
            });
            while (!back) longest = std::max(longest, bench::millisecondsOf([&] { f.frame(); }));
        });
        untilWritten.push_back(total);
        return longest;
    };
    auto peer = [&] {
        f.frame();
        RVUtils::captureScreen(f.scene.get(), false);
        RVScreenshotWriter::write(*RVUtils::getLastScreenShotImage(), f.path, false, false);
    };
    // Our figure is the longest frame, not the time of the whole lambda.
    std::vector<double> oursMs, peerMs, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (oursFirst) {
            a = ours();
            b = bench::millisecondsOf(peer);
        } else {
            b = bench::millisecondsOf(peer);
            a = ours();
        }
        oursFirst = !oursFirst;
        oursMs.push_back(a);
        peerMs.push_back(b);
        ratios.push_back(a / b);
    }
    state.counters["ours_ms"] = bench::median(oursMs);
    state.counters["peer_ms"] = bench::median(peerMs);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["goal_ms"] = 50;
    state.counters["until_written_ms"] = bench::median(untilWritten);
    state.SetLabel("longest frame during the save; peer: capture and save on the frame");
    RVUtils::releaseLastScreenShot();
    std::filesystem::remove(f.path);
}
BENCHMARK(BM_CaptureAndSavePng768x1024)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_CaptureOnly768x1024(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(RVUtils::captureScreen(f.scene.get(), false));
        f.gl.renderer->finish();
    }
    RVUtils::releaseLastScreenShot();
}
BENCHMARK(BM_CaptureOnly768x1024)->Unit(benchmark::kMillisecond);

}  // namespace
