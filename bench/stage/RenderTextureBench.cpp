// Reading a 512 x 512 render texture back: newImage in GL's row order and
// flipped to top-down (what saving and the canvas's undo images do), against
// drawing one full-size sprite into it, for scale. Headless EGL context.
// Prints the ratios at the end. Run: LIBGL_ALWAYS_SOFTWARE=1 bench_RenderTextureBench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/HeadlessGLContext.h"
#include "stage/render/Texture2D.h"

namespace {

using namespace stage;

// The constructor returns early when no context can be made, leaving ok false and the renderer,
// target and sprite null, so ok has to be checked before anything else is used; measure does this
// for both benchmarks.
struct Fixture {
    HeadlessGLContext context;
    GLRenderer* renderer = nullptr;
    RefPtr<RenderTexture> target;
    RefPtr<Sprite> sprite;
    bool ok = false;
    Fixture() {
        if (!context.create()) return;
        renderer = new GLRenderer();
        Renderer::setCurrent(renderer);
        target = RenderTexture::create(512, 512);
        auto* picture = new Image();
        picture->initWithSize(512, 512);
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x) {
                // The casts keep the low byte, so both ramps repeat every 256 pixels: x = 300 is
                // stored as 44.
                picture->setPixel(x, y, Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 64, 255));
            }
        }
        sprite = Sprite::createWithTexture(Texture2D::createWithImage(picture));
        picture->release();
        sprite->setPosition(256, 256);
        target->beginWithClear(0, 0, 0, 1);
        sprite->visit(renderer, AffineTransform::IDENTITY);
        target->end();
        // Frees what the create calls left in the pool; the RefPtr members hold their own
        // references to the target and the sprite.
        AutoreleasePool::getInstance()->drain();
        ok = true;
    }
};

// Built on the first call rather than at static initialisation, and not deleted, so its context
// lasts until the process ends.
Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

std::map<std::string, double> s_seconds;

template <typename Work>
void measure(benchmark::State& state, const std::string& name, Work work) {
    // This first call to fixture() also builds it, which keeps the set-up cost ahead of the clock.
    if (!fixture().ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // The library may call a benchmark several times while it settles on an iteration count; each
    // call overwrites the entry, so the last one is reported.
    if (state.iterations() > 0) s_seconds[name] = elapsed.count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 512 * 512 * 4);
}

void BM_ReadBack512(benchmark::State& state) {
    bool flip = state.range(0) != 0;
    measure(state, flip ? "read back flipped" : "read back", [&] {
        Image* image = fixture().target->newImage(flip);
        benchmark::DoNotOptimize(image);
        image->release();
    });
}

void BM_DrawFullSprite512(benchmark::State& state) {
    measure(state, "draw", [&] {
        Fixture& f = fixture();
        f.target->beginWithClear(0, 0, 0, 1);
        f.sprite->visit(f.renderer, AffineTransform::IDENTITY);
        f.target->end();
        // Waits for the drawing to complete, so the time covers the rendering and not just the
        // submission.
        f.renderer->finish();
    });
}

BENCHMARK(BM_ReadBack512)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFullSprite512)->Unit(benchmark::kMillisecond);

// The report prints from the destructor of a static object, at program exit. s_report is defined
// after s_seconds and is therefore destroyed before it, so the map is still alive here. A run that
// was skipped or filtered out reads as 0 and its line is left out.
struct RatioReport {
    ~RatioReport() {
        double plain = s_seconds["read back"];
        double flipped = s_seconds["read back flipped"];
        double draw = s_seconds["draw"];
        if (plain > 0 && flipped > 0)
            std::printf("flipped / GL-order read-back time: %.2f\n", flipped / plain);
        if (draw > 0 && flipped > 0)
            std::printf("flipped read-back / full-size sprite draw time: %.2f\n", flipped / draw);
    }
} s_report;

}  // namespace
