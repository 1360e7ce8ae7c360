// One screenshot of a 768 x 1024 scene (a few colour layers and a full-screen
// sprite) through RVUtils::captureScreen: a new render texture, the draw, the
// read-back flipped to top-down and the texture made for the cache. In points
// (768 x 1024 pixels) and in device pixels at scale 2 (1536 x 2048). Headless
// EGL context. Run: LIBGL_ALWAYS_SOFTWARE=1 bench_CaptureBench
#include <benchmark/benchmark.h>

#include "framework/utils/RVUtils.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/core/LayerColor.h"
#include "stage/core/Scene.h"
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
    RefPtr<RenderTexture> window;  // stands in for the window framebuffer
    RefPtr<Scene> scene;
    bool ok = false;

    Fixture() {
        if (!context.create()) return;
        renderer = new GLRenderer();
        window = RenderTexture::create(768, 1024);
        ViewState view;
        view.windowFramebuffer = window->getFramebufferName();
        renderer->setViewState(view);
        Renderer::setCurrent(renderer);

        scene = Scene::create();
        auto* picture = new Image();
        picture->initWithSize(768, 1024);
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 768; ++x) {
                picture->setPixel(x, y, Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 96, 255));
            }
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
        AutoreleasePool::getInstance()->drain();
        ok = true;
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

void BM_CaptureScene768x1024(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    bool devicePixels = state.range(0) != 0;
    Director* director = Director::getInstance();
    director->reset(devicePixels ? Size(1536, 2048) : Size(768, 1024));
    director->getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::kNoBorder);
    Renderer::setCurrent(f.renderer);  // the reset detached it
    for (auto _ : state) {
        Texture2D* texture = RVUtils::captureScreen(f.scene.get(), devicePixels);
        benchmark::DoNotOptimize(texture);
        f.renderer->finish();
        AutoreleasePool::getInstance()->drain();  // the frame's end frees the render texture
    }
    RVUtils::releaseLastScreenShot();
    int pixels = devicePixels ? 1536 * 2048 : 768 * 1024;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels * 4);
    state.SetLabel(devicePixels ? "device pixels, 1536 x 2048" : "points, 768 x 1024");
}

BENCHMARK(BM_CaptureScene768x1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
