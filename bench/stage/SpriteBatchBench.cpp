// Sprites per frame on one texture into a 768 x 1024 render texture, through
// the GLES2 renderer on a headless context: batched (consecutive quads of one
// state go out as one draw) against one draw per sprite (a flush after each
// sprite), at 100, 1,000 and 10,000 sprites. Each frame ends with glFinish so
// the GPU work (llvmpipe on CI) is inside the wall time; the main thread's
// CPU time is what batching saves the submitter. Prints both ratios per size
// at the end. Run: LIBGL_ALWAYS_SOFTWARE=1 bench_SpriteBatchBench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/HeadlessGLContext.h"
#include "stage/render/Texture2D.h"

namespace {

using namespace stage;

struct Fixture {
    HeadlessGLContext context;
    GLRenderer* renderer = nullptr;
    RefPtr<Texture2D> texture;
    RefPtr<RenderTexture> target;
    RefPtr<RenderTexture> window;  // stands in for the window: headless contexts have none
    bool ok = false;

    Fixture() {
        if (!context.create()) return;
        renderer = new GLRenderer();
        Renderer::setCurrent(renderer);
        auto* picture = new Image();
        picture->initWithSize(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                picture->setPixel(
                    x, y, Color4B(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128, 255));
            }
        }
        texture = Texture2D::createWithImage(picture);
        picture->release();
        target = RenderTexture::create(768, 1024);
        window = RenderTexture::create(16, 16);
        ViewState view;
        view.windowFramebuffer = window->getFramebufferName();
        renderer->setViewState(view);
        AutoreleasePool::getInstance()->drain();
        ok = true;
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();  // lives until exit, with its context
    return *f;
}

RefPtr<Node> makeSprites(Texture2D* texture, int count) {
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>((i * 37) % 768), static_cast<float>((i * 53) % 1024));
        s->setRotation(static_cast<float>(i % 360));
        root->addChild(s);
    }
    AutoreleasePool::getInstance()->drain();
    return root;
}

struct FrameCost {
    double wallSeconds = 0;
    double cpuSeconds = 0;  // this thread only
};
std::map<int, FrameCost> s_batched, s_perSprite;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void drawFrames(benchmark::State& state, bool batched, std::map<int, FrameCost>& results) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    int count = static_cast<int>(state.range(0));
    RefPtr<Node> root = makeSprites(f.texture, count);
    unsigned int draws = 0;
    auto started = std::chrono::steady_clock::now();
    double cpuStarted = threadCpuSeconds();
    for (auto _ : state) {
        f.renderer->beginFrame();
        f.target->beginWithClear(0, 0, 0, 1);
        for (Node* child : root->getChildren()) {
            child->visit(f.renderer, AffineTransform::IDENTITY);
            if (!batched) f.renderer->flush();
        }
        f.target->end();
        f.renderer->finish();
        draws = f.renderer->getFrameStats().drawCalls;
    }
    state.counters["draws"] = draws;
    state.counters["sprites/s"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    if (state.iterations() > 0) {
        auto frames = static_cast<double>(state.iterations());
        results[count] = FrameCost{elapsed.count() / frames, (threadCpuSeconds() - cpuStarted) / frames};
    }
}

void BM_SpritesBatched(benchmark::State& state) { drawFrames(state, true, s_batched); }
void BM_SpritesOneDrawEach(benchmark::State& state) { drawFrames(state, false, s_perSprite); }

BENCHMARK(BM_SpritesBatched)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SpritesOneDrawEach)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Seconds per frame of each run; printed as ratios when the program ends.
struct RatioReport {
    ~RatioReport() {
        for (const auto& [count, batched] : s_batched) {
            auto other = s_perSprite.find(count);
            if (other == s_perSprite.end() || batched.wallSeconds <= 0 || batched.cpuSeconds <= 0) continue;
            std::printf("%5d sprites: one draw per sprite / batched: wall %.2f, submitting thread CPU %.2f\n",
                        count, other->second.wallSeconds / batched.wallSeconds,
                        other->second.cpuSeconds / batched.cpuSeconds);
        }
    }
} s_report;

}  // namespace
