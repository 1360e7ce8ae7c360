// The design scene's snapshot and photo frame on the real asset pack,
// headless EGL at 768 x 1024, the scene running in the director frame after
// frame (update, draw, GL finished):
// - screenShot: the frame that hides the controls, captures the scene with
//   the logo and shows the snapshot frame, then the album save, whose
//   encoding and write run on the screenshot writer's worker: the figure is
//   the longest frame from the photo tap until the album file is announced;
// - savePhotoFrame: the frame that composes both hands and the skin into
//   the photo frame and reads it back, then the frames until the worker has
//   written it: the longest of these frames;
// - the encodings alone (the capture as the mail's JPEG, the photo frame as
//   PNG), which the frames above do not wait for.
// The goal for the longest frame is 50 ms, also at two cores:
//   taskset -c 0,1 env LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy bench_ShowStageBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "common/GLBench.h"
#include "common/SideBySide.h"
#include "design/MakeupScene.h"
#include "framework/utils/RVInProcessTransport.h"
#include "framework/utils/RVScreenshotWriter.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Clock.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"

namespace {

using namespace stage;

constexpr int64_t kFrameMicros = 16667;
constexpr double kGoalMs = 50;

struct Stage {
    bench::GLBench& gl = bench::GLBench::get();
    ManualClock clock;
    RVInProcessTransport transport;
    std::string folder;
    MakeupScene* scene = nullptr;
    int announced = 0;  // album pictures the game announced (action 17)
    bool ok = false;

    Stage() {
        if (!gl.ok) return;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        FileUtils::getInstance()->setSearchPaths({VARNELLE_BENCH_ASSET_DIR});
        Clock::install(&clock);
        folder = (std::filesystem::temp_directory_path() / "varnelle_show_bench/").string();
        std::filesystem::create_directories(folder);
        transport.setAskHandler([this](int action, const std::string&) {
            return action == 40 || action == 5 ? folder : std::string();
        });
        transport.setSendHandler([this](int action, int, const std::string&, bool) {
            if (action == 17) ++announced;
        });
        RVBridgeTransport::install(&transport);
        Director* director = Director::getInstance();
        director->reset(Size(768, 1024));
        director->getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::kNoBorder);
        director->setRenderer(gl.renderer);
        TO_SCALE_WIDTH = 1.0f;
        TO_SCALE_HEIGHT = 0.75f;
        Common::loadEffect();
        RVUtils::start();
        MakeupScene::s_themeChooserLeft = true;
        Scene* holder = MakeupScene::scene();
        director->runWithScene(holder);
        scene = dynamic_cast<MakeupScene*>(holder->getChildren().at(0));
        frames(30);
        ok = scene != nullptr;
    }
    void frame() {
        clock.advanceMicros(kFrameMicros);
        Director::getInstance()->mainLoop();
        gl.renderer->finish();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// The photo item's throttle lets the next snapshot through.
    void waitOutThrottle() { clock.advanceMicros(2'100'000); }
};

Stage& stageOnce() {
    static auto* s = new Stage();
    return *s;
}

void BM_ScreenShotAndAlbumSave(benchmark::State& state) {
    Stage& s = stageOnce();
    if (!s.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    std::vector<double> snapshotFrame, longest;
    for (auto _ : state) {
        s.waitOutThrottle();
        const int before = s.announced;
        double first = bench::millisecondsOf([&] {
            s.scene->screenShot();
            s.frame();
        });
        double worst = first;
        s.frames(40);  // the flash, until the buttons take taps
        worst = std::max(worst, bench::millisecondsOf([&] {
                             s.scene->snapshotButtonClicked(MakeupScene::kSnapshotAlbumTag);
                             s.frame();
                         }));
        while (s.announced == before) worst = std::max(worst, bench::millisecondsOf([&] { s.frame(); }));
        s.scene->snapshotButtonClicked(MakeupScene::kSnapshotCloseTag);
        s.frames(2);
        snapshotFrame.push_back(first);
        longest.push_back(worst);
    }
    state.counters["snapshot_frame_ms"] = bench::median(snapshotFrame);
    state.counters["longest_frame_ms"] = bench::median(longest);
    state.counters["goal_ms"] = kGoalMs;
    state.SetLabel("longest frame from the photo tap until the album picture is written");
}
BENCHMARK(BM_ScreenShotAndAlbumSave)->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_SavePhotoFrame(benchmark::State& state) {
    Stage& s = stageOnce();
    if (!s.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    RVScreenshotWriter* writer = RVScreenshotWriter::getInstance();
    std::vector<double> composeFrame, longest;
    for (auto _ : state) {
        double first = bench::millisecondsOf([&] {
            benchmark::DoNotOptimize(s.scene->savePhotoFrame("live"));
            s.frame();
        });
        double worst = first;
        while (writer->getPendingCount() > 0)
            worst = std::max(worst, bench::millisecondsOf([&] { s.frame(); }));
        composeFrame.push_back(first);
        longest.push_back(worst);
    }
    state.counters["compose_frame_ms"] = bench::median(composeFrame);
    state.counters["longest_frame_ms"] = bench::median(longest);
    state.counters["goal_ms"] = kGoalMs;
    state.SetLabel("longest frame from composing the photo frame until it is written");
}
BENCHMARK(BM_SavePhotoFrame)->Iterations(8)->Unit(benchmark::kMillisecond);

/// The encodings the frames above leave to the worker, on this thread.
void BM_EncodeAlone(benchmark::State& state) {
    Stage& s = stageOnce();
    if (!s.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    const bool photoFrame = state.range(0) == 1;
    RVUtils::captureScreen(s.scene, true);
    RefPtr<Image> image(RVUtils::getLastScreenShotImage());
    if (photoFrame) {
        const std::string path = s.scene->savePhotoFrame("live");
        RVScreenshotWriter::getInstance()->finishAll();
        image = Image::create();
        image->initWithImageFile(path);
        image->premultiplyAlpha();
    }
    const std::string out = s.folder + (photoFrame ? "encode.png" : "encode.jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(RVScreenshotWriter::write(*image, out, !photoFrame, photoFrame));
    }
    RVUtils::releaseLastScreenShot();
    state.SetLabel(photoFrame ? "photo frame as PNG, straight alpha" : "snapshot as the mail's JPEG");
}
BENCHMARK(BM_EncodeAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
