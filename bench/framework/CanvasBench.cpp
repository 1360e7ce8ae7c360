// The canvas, headless EGL, each figure beside a peer in the same run:
// - 1,000 soft 32 x 32 stamps in batch mode into a 512 x 512 picture, beside
//   the same quads drawn by a raw batched GLES2 loop into a render texture
//   of the same size (the two pictures are compared once);
// - an undo snapshot and its restore on a 768 x 1024 picture (a tap pushes
//   the snapshot, undo restores it), beside the same tap on a canvas
//   without history followed by the raw calls: glReadPixels of the picture
//   and glTexSubImage2D of it back;
// and, for scale, a stroke of 1,000 touch moves with draw step 2 through the
// real touch dispatcher (its time per move against the 16.7 ms frame).
// Run: bench_CanvasBench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/GLBench.h"
#include "common/RawQuads.h"
#include "common/SideBySide.h"
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace {

using stage::Point;

struct Fixture {
    bench::GLBench& gl = bench::GLBench::get();
    stage::RefPtr<stage::Scene> scene;
    std::string penFile;
    bool ok = false;

    Fixture() {
        if (!gl.ok) return;
        stage::Director::getInstance()->reset(stage::Size(768, 1024));
        stage::Renderer::setCurrent(gl.renderer);  // the reset dropped it
        scene = stage::Scene::create();
        stage::Director::getInstance()->runWithScene(scene);
        // A soft round dot, as pens are.
        auto* dot = new stage::Image();
        dot->initWithSize(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                double d = std::hypot(x - 15.5, y - 15.5);
                auto a = static_cast<uint8_t>(d >= 16 ? 0 : 255 * (1 - d / 16));
                dot->setPixel(x, y, stage::Color4B(255, 80, 120, a));
            }
        penFile = (std::filesystem::temp_directory_path() / "varnelle_canvas_bench_dot.png").string();
        ok = dot->saveToFile(penFile);
        dot->release();
    }

    RVCanvas* makeCanvas(int width, int height, int drawStep = 1) {
        RVCanvas* canvas = RVCanvas::create();
        canvas->setCanvasSize(width, height);
        RVPen* pen = RVPen::create(penFile.c_str());
        pen->setDrawStep(drawStep);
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

std::vector<uint8_t> pixelsOf(stage::RenderTexture* render) {
    stage::Image* image = render->newImage(false);
    std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return pixels;
}

void BM_StampsBatched1000(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    constexpr int kSide = 512, kStamps = 1000;
    RVCanvas* canvas = f.makeCanvas(kSide, kSide);
    std::vector<Point> points;
    for (int i = 0; i < kStamps; ++i)
        points.emplace_back(16 + static_cast<float>((i * 137) % (kSide - 32)),
                            16 + static_cast<float>((i * 251) % (kSide - 32)));
    // The raw side: the same quads, the pen's texture, its own target.
    bench::RawQuads raw;
    raw.init();
    stage::RefPtr<stage::RenderTexture> rawTarget(stage::RenderTexture::create(kSide, kSide));
    GLuint penTexture = stage::TextureCache::getInstance()->addImage(f.penFile)->getName();
    std::vector<stage::V3F_C4B_T2F_Quad> quads(kStamps);
    for (int i = 0; i < kStamps; ++i) {
        float x0 = points[i].x - 16, y0 = points[i].y - 16, x1 = x0 + 32, y1 = y0 + 32;
        stage::Color4B white(255, 255, 255, 255);
        quads[i].bl = {{x0, y0, 0}, white, {0, 1}};
        quads[i].br = {{x1, y0, 0}, white, {1, 1}};
        quads[i].tl = {{x0, y1, 0}, white, {0, 0}};
        quads[i].tr = {{x1, y1, 0}, white, {1, 0}};
    }
    stage::GLRenderer* renderer = f.gl.renderer;
    auto ours = [&] {
        canvas->clear(0, 0, 0, 0);
        canvas->beginBatch();
        for (const Point& p : points) canvas->drawPoint(p);
        canvas->endBatch();
        renderer->finish();
    };
    auto peer = [&] {
        rawTarget->clear(0, 0, 0, 0);
        renderer->flush();
        raw.begin(rawTarget->getFramebufferName(), kSide, kSide, penTexture);
        raw.drawBatched(quads.data(), quads.size());
        raw.end();
    };
    ours();
    peer();
    state.counters["same_picture"] = pixelsOf(canvas->getRender()) == pixelsOf(rawTarget.get()) ? 1 : 0;
    bench::sideBySide(state, "raw batched GLES2 stamps", 1.15, ours, peer);
    canvas->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_StampsBatched1000)->Iterations(40)->Unit(benchmark::kMillisecond);

// A tap at the centre through the dispatcher.
void tap(float x, float y) {
    dispatcher()->injectTouch(stage::TouchPhase::kBegan, 1, Point(x, y));
    dispatcher()->injectTouch(stage::TouchPhase::kEnded, 1, Point(x, y));
}

void BM_UndoSnapshotAndRestore768x1024(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RVCanvas* withUndo = f.makeCanvas(768, 1024);
    withUndo->enableUndo(true, 4, nullptr);
    RVCanvas* plain = f.makeCanvas(768, 1024);
    stage::RenderTexture* plainRender = plain->getRender();
    std::vector<uint8_t> pixels(768 * 1024 * 4);
    stage::GLRenderer* renderer = f.gl.renderer;
    auto ours = [&] {
        tap(384, 512);  // pushes the snapshot before it stamps
        withUndo->undo();
        renderer->finish();
    };
    auto peer = [&] {
        // As the canvas does: the picture read before the tap stamps, put
        // back after it.
        glBindFramebuffer(GL_FRAMEBUFFER, plainRender->getFramebufferName());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, 768, 1024, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        stage::GLStateCache::getInstance()->invalidate();
        tap(384, 512);
        renderer->flush();
        glBindTexture(GL_TEXTURE_2D, plainRender->getTexture()->getName());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 768, 1024, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
        stage::GLStateCache::getInstance()->invalidate();
    };
    bench::sideBySide(state, "the same tap, raw glReadPixels + glTexSubImage2D", 1.2, ours, peer);
    withUndo->removeFromParent();
    plain->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_UndoSnapshotAndRestore768x1024)->Iterations(40)->Unit(benchmark::kMillisecond);

// A wavy path back and forth across the canvas, 3 points per move.
Point pathPoint(int i) {
    float s = 3.0f * static_cast<float>(i);
    float lap = std::fmod(s, 2 * 360.0f);
    float x = 20 + (lap < 360 ? lap : 720 - lap);
    float y = 200 + 150 * std::sin(s / 97.0f);
    return Point(x, y);
}

void BM_StrokeOf1000Moves(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    constexpr int kMoves = 1000;
    RVCanvas* canvas = f.makeCanvas(400, 400, 2);
    double totalMs = 0;
    for (auto _ : state) {
        totalMs += bench::millisecondsOf([&] {
            dispatcher()->injectTouch(stage::TouchPhase::kBegan, 1, pathPoint(0));
            for (int i = 1; i <= kMoves; ++i)
                dispatcher()->injectTouch(stage::TouchPhase::kMoved, 1, pathPoint(i));
            dispatcher()->injectTouch(stage::TouchPhase::kEnded, 1, pathPoint(kMoves));
            f.gl.renderer->finish();
        });
    }
    state.counters["ms_per_move"] = totalMs / (static_cast<double>(state.iterations()) * kMoves);
    canvas->removeFromParent();
    stage::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_StrokeOf1000Moves)->Unit(benchmark::kMillisecond);

}  // namespace
