// Keeping designs on disk, on the real asset pack, headless EGL at 768 x 1024,
// with a full design: both hands, five painted nails each with a nail wrap, a
// sticker and dots. Measured: capturing it from the hands (the part a frame
// pays: reading the pictures back), saving it (encoding and writing, the
// autosave writer's part, into a new folder each time so that nothing is
// shared), reading it back and rebuilding two fresh hands, and the frames
// around an autosave (a change, then 2 s of frames while the capture runs on
// the main thread and the writer on its own), reporting the longest frame.
// The goal is no frame over 50 ms at two cores:
//   taskset -c 0,1 env LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy bench_DesignStoreBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFrames.h"
#include "app/Common.h"
#include "app/GameApplication.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVSprite.h"
#include "model/DesignAutosave.h"
#include "model/DesignSnapshot.h"
#include "model/DesignStore.h"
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
    std::string root;
    ModelLayer* left = nullptr;  // the designed hands, in the scene
    ModelLayer* right = nullptr;
    int touchId = 0;

    Stage() {
        if (!ok) return;
        char folder[] = "/tmp/varnelle-bench-designs-XXXXXX";
        if (!mkdtemp(folder)) {
            ok = false;
            return;
        }
        root = std::string(folder) + "/";
        TO_SCALE_WIDTH = 1.0f;
        Common::loadEffect();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        frame();
        left = designedHand(1);
        right = designedHand(2);
        right->setVisible(false);
    }
    ~Stage() {
        if (!root.empty()) std::filesystem::remove_all(root);
    }

    ModelLayer* hand(int tag) {
        ModelLayer* layer = ModelLayer::create("game/json/hand.json", "game/json/finger.json",
                                               "game/json/hand.plist", nullptr);
        layer->setTag(tag);
        layer->setCurThemeName("live");
        scene->addChild(layer);
        return layer;
    }
    Point onNail(ModelLayer* layer, float fx, float fy) const {
        RVSprite* nail = layer->getFingerLayout()->getSubSpriteByKey("finger_nail");
        return nail->convertToWorldSpace(
            Point(nail->getContentSize().width * fx, nail->getContentSize().height * fy));
    }
    void stroke(ModelLayer* layer, float fy) {
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        int id = ++touchId;
        touches->injectTouch(TouchPhase::kBegan, id, onNail(layer, 0.0f, fy));
        frame();
        for (float fx = 0.1f; fx <= 1.0f; fx += 0.1f) {
            touches->injectTouch(TouchPhase::kMoved, id, onNail(layer, fx, fy));
            frame();
        }
        touches->injectTouch(TouchPhase::kEnded, id, onNail(layer, 1.0f, fy));
        frame();
    }
    void tapNail(ModelLayer* layer, float fx, float fy) {
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        int id = ++touchId;
        touches->injectTouch(TouchPhase::kBegan, id, onNail(layer, fx, fy));
        touches->injectTouch(TouchPhase::kEnded, id, onNail(layer, fx, fy));
        frame();
    }
    /// Five nails, each wrapped, painted in two strokes, with a sticker and two dots.
    ModelLayer* designedHand(int tag) {
        ModelLayer* layer = hand(tag);
        frame();
        for (int nail = 1; nail <= 5; ++nail) {
            layer->showPage(kPageFinger, nail);
            layer->setCurCategoryName("nail_wrap");
            layer->switchItem("nail_wrap", "live", "003.png");
            layer->setCurCategoryName("pure_color");
            layer->switchItem("pure_color", "live", nail % 2 ? "004.png" : "009.png");
            stroke(layer, 0.3f);
            stroke(layer, 0.7f);
            layer->setCurCategoryName("diamond");
            layer->switchItem("diamond", "live", "002.png");
            layer->setCurCategoryName("flowerPrint");
            layer->setFlowerPrintImage("game/kits/flowerPrint/dot/002/002_001.png");
            tapNail(layer, 0.3f, 0.2f);
            tapNail(layer, 0.7f, 0.2f);
            layer->showPage(kPageHand, 0);
            frame();
        }
        return layer;
    }
    design_snapshot::Capture capture() {
        return design_snapshot::capture(left, right, design_snapshot::Scene{"live", "", nullptr, 1, 1}, true);
    }
};

Stage* stageOrSkip(benchmark::State& state) { return bench::sharedOrSkip<Stage>(state); }

void BM_DesignCaptureBothHands(benchmark::State& state) {
    Stage* s = stageOrSkip(state);
    if (!s) return;
    size_t bytes = 0;
    for (auto _ : state) {
        design_snapshot::Capture capture = s->capture();
        s->renderer->finish();
        bytes = 0;
        for (const auto& entry : capture.pictures) bytes += entry.second.rgba.size();
    }
    state.counters["picture_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DesignCaptureBothHands)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DesignSaveFull(benchmark::State& state) {
    Stage* s = stageOrSkip(state);
    if (!s) return;
    design_snapshot::Capture capture = s->capture();
    DesignStore store(s->root);
    for (auto _ : state) {
        std::string id = store.newId();
        if (!store.save(id, capture.document, capture.pictures))
            state.SkipWithError("the design was not saved");
        state.PauseTiming();
        store.remove(id);
        state.ResumeTiming();
    }
    state.counters["pictures"] = static_cast<double>(capture.pictures.size());
}
BENCHMARK(BM_DesignSaveFull)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DesignLoadAndRestore(benchmark::State& state) {
    Stage* s = stageOrSkip(state);
    if (!s) return;
    design_snapshot::Capture capture = s->capture();
    DesignStore store(s->root);
    std::string id = store.newId();
    store.save(id, capture.document, capture.pictures);
    for (auto _ : state) {
        state.PauseTiming();
        ModelLayer* left = s->hand(1);
        ModelLayer* right = s->hand(2);
        state.ResumeTiming();
        DesignDocument document;
        DesignStore::Pictures pictures;
        store.load(id, document, pictures);
        design_snapshot::restore(document, pictures, left, right);
        s->renderer->finish();
        state.PauseTiming();
        left->removeFromParentAndCleanup(true);
        right->removeFromParentAndCleanup(true);
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    store.remove(id);
}
BENCHMARK(BM_DesignLoadAndRestore)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LongestFrameDuringAutosave(benchmark::State& state) {
    Stage* s = stageOrSkip(state);
    if (!s) return;
    DesignAutosave* autosave = DesignAutosave::create(
        s->left, s->right,
        [] {
            return design_snapshot::Scene{"live", "", nullptr, 1, 1};
        },
        s->root, "");
    s->scene->addChild(autosave);
    s->frame();
    double longest = 0;
    int longestAt = 0;        // frames after the note of the change
    double captureFrame = 0;  // the frame that captured the design
    std::vector<double> frames;
    int round = 0;
    for (auto _ : state) {
        // A change the autosave has not seen, then the frames until it is written.
        s->left->showPage(kPageFinger, 1 + round++ % 5);
        s->left->setCurCategoryName("pure_color");
        s->left->switchItem("pure_color", "live", "004.png");
        s->stroke(s->left, 0.5f);
        s->left->showPage(kPageHand, 0);
        for (int i = 0; i < 10; ++i) s->frame();  // the page turn's own frames are not the autosave's
        s->renderer->finish();                    // nor is the drawing they queued
        autosave->noteChange();
        for (int i = 0; i < 150; ++i) {
            bool pending = autosave->isSavePending();
            auto start = std::chrono::steady_clock::now();
            s->frame();
            s->renderer->finish();
            double ms = bench::since(start);
            if (pending && !autosave->isSavePending()) captureFrame = std::max(captureFrame, ms);
            frames.push_back(ms);
            if (ms > longest) {
                longest = ms;
                longestAt = i;
            }
        }
        autosave->waitForWriter();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_at"] = longestAt;
    state.counters["capture_frame_ms"] = captureFrame;
    state.counters["median_frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["writes"] = autosave->getWriteCount();
    autosave->removeFromParentAndCleanup(true);
}
BENCHMARK(BM_LongestFrameDuringAutosave)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
