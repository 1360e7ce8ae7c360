// Sprites through our nodes and batcher beside a raw GLES2 loop drawing the
// same quads, in the same run, rounds interleaved: soft-edged 64 x 64 and
// 8 x 8 pictures, unrotated, 100, 1,000 and 10,000 of one texture, into the
// 768 x 1024 window each frame (cleared, drawn, GL finished). The raw loop
// computes each quad from the sprite's position every frame as a
// hand-written game would, and draws them batched (goal: ours at most 1.15
// times it) or with one draw per sprite (goal: ours below it). The two
// pictures are compared once (same_picture). SpriteSfmlBench draws the same
// frames with SFML in a separate process; bench/run puts them side by side.
// Run: bench_SpriteBatchBench
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/GLBench.h"
#include "common/RawQuads.h"
#include "common/SideBySide.h"
#include "common/SpriteFrames.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Texture2D.h"

namespace {

using namespace stage;

std::vector<uint8_t> windowPixels(bench::GLBench& gl) {
    Image* image = gl.window->newImage(false);
    std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return pixels;
}

void BM_Sprites(benchmark::State& state) {
    bench::GLBench& gl = bench::GLBench::get();
    if (!gl.ok) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const bool perSprite = state.range(2) != 0;
    Image* picture = bench::newSoftPicture(side);
    RefPtr<Texture2D> texture(Texture2D::createWithImage(picture));
    picture->release();
    RefPtr<Node> root(Node::create());
    std::vector<Point> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back(bench::spritePosition(i));
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(positions.back());
        root->addChild(s);
    }
    AutoreleasePool::getInstance()->drain();

    GLRenderer* r = gl.renderer;
    bench::RawQuads raw;
    raw.init();
    std::vector<V3F_C4B_T2F_Quad> quads(static_cast<size_t>(count));
    auto ours = [&] {
        r->beginFrame();
        root->visit(r, AffineTransform::IDENTITY);
        r->endFrame();
        r->finish();
    };
    auto peer = [&] {
        raw.begin(gl.window->getFramebufferName(), 768, 1024, texture->getName());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const float h = static_cast<float>(side) / 2;
        const Color4B white(255, 255, 255, 255);
        for (size_t i = 0; i < quads.size(); ++i) {
            float x0 = positions[i].x - h, y0 = positions[i].y - h, x1 = positions[i].x + h,
                  y1 = positions[i].y + h;
            quads[i].bl = {{x0, y0, 0}, white, {0, 1}};
            quads[i].br = {{x1, y0, 0}, white, {1, 1}};
            quads[i].tl = {{x0, y1, 0}, white, {0, 0}};
            quads[i].tr = {{x1, y1, 0}, white, {1, 0}};
        }
        if (perSprite) {
            raw.drawEach(quads.data(), quads.size());
        } else {
            raw.drawBatched(quads.data(), quads.size());
        }
        raw.end();
    };
    ours();
    std::vector<uint8_t> ourPicture = windowPixels(gl);
    peer();
    state.counters["same_picture"] = ourPicture == windowPixels(gl) ? 1 : 0;
    bench::sideBySide(state, perSprite ? "raw GLES2, one draw per sprite" : "raw batched GLES2",
                      perSprite ? 1.0 : 1.15, ours, peer);
}
BENCHMARK(BM_Sprites)
    ->ArgsProduct({{64, 8}, {100, 1000, 10000}, {0, 1}})
    ->ArgNames({"side", "sprites", "per_sprite"})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
