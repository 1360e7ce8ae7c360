// An opaque full-screen picture (768 x 1024, every alpha 255) drawn four
// times a frame into the window: as sprites, which draw opaque pictures with
// blending off, beside the same quads drawn with the premultiplied alpha
// blend (what every sprite used before). GL finished each frame.
// Run: bench_OpaqueFillBench
#include <benchmark/benchmark.h>

#include "common/GLBench.h"
#include "common/SideBySide.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Texture2D.h"

namespace {

using namespace stage;

void BM_OpaqueFullScreenPicture(benchmark::State& state) {
    bench::GLBench& gl = bench::GLBench::get();
    if (!gl.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    auto* picture = new Image();
    picture->initWithSize(768, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x)
            picture->setPixel(x, y, Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255));
    RefPtr<Texture2D> texture(Texture2D::createWithImage(picture));
    picture->release();
    RefPtr<Sprite> sprite(Sprite::createWithTexture(texture));
    sprite->setAnchorPoint(Point(0, 0));  // node space is world space: the peer draws its quad as it is
    GLRenderer* r = gl.renderer;
    auto frame = [&](auto draw) {
        r->beginFrame();
        for (int i = 0; i < 4; ++i) draw();
        r->finish();
    };
    bench::sideBySide(
        state, "the same quads alpha-blended", 1.0,
        [&] { frame([&] { sprite->visit(r, AffineTransform::IDENTITY); }); },
        [&] {
            frame([&] { r->drawQuad(sprite->getQuad(), texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED); });
        });
}
BENCHMARK(BM_OpaqueFullScreenPicture)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
