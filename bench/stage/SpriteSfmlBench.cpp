// The same sprite frames as SpriteBatchBench drawn by our GLES2 renderer and
// by SFML in one run: 100, 1,000 and 10,000 rotated 32 x 32 sprites of one
// texture into a 768 x 1024 render texture, each frame finished (glFinish).
// SFML is measured both the usual way (one draw per sf::Sprite) and batched
// (one sf::VertexArray). SFML needs an X display for its context; without
// one its benchmarks skip with a message. Run under a virtual display:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a bench_SpriteSfmlBench
// Prints the frame-time ratios against ours at the end.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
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

// The colour ramps depend on this size: the largest value is 31 * 8 = 248, which still fits a
// byte.
constexpr int kSide = 32;

std::vector<uint8_t> picturePixels() {
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Rows are packed without padding, four bytes a pixel: x = 1, y = 2 starts at byte (2
            // * 32 + 1) * 4 = 260.
            uint8_t* p = &pixels[static_cast<size_t>((y * kSide + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 8);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = 128;
            p[3] = 255;
        }
    }
    return pixels;
}

// All three benchmarks take their layout from these functions, so they draw the same scene. The
// remainder keeps each centre inside the target: i = 21 gives 777 % 768 = 9.
float spriteX(int i) { return static_cast<float>((i * 37) % 768); }
float spriteY(int i) { return static_cast<float>((i * 53) % 1024); }
float spriteAngle(int i) { return static_cast<float>(i % 360); }

// Seconds per frame by series name, then by sprite count. The names passed to measure must match
// the ones RatioReport looks up, or that series drops out of the report.
std::map<std::string, std::map<int, double>> s_frameSeconds;

// Times only the loop, so callers build their sprites or vertices first. A repeated run with the
// same name and count replaces the earlier figure.
template <typename DrawFrame>
void measure(benchmark::State& state, const char* name, DrawFrame drawFrame) {
    int count = static_cast<int>(state.range(0));
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) drawFrame();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    if (state.iterations() > 0)
        s_frameSeconds[name][count] = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["sprites/s"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- ours -----------------------------------------------------------------

struct Stage {
    stage::HeadlessGLContext context;
    std::unique_ptr<stage::GLRenderer> renderer;
    stage::RefPtr<stage::Texture2D> texture;
    stage::RefPtr<stage::RenderTexture> target;
    stage::RefPtr<stage::RenderTexture> window;
    bool ok = false;
    Stage() {
        // Leaves ok false and the other members null; BM_StageBatched tests ok before it touches
        // them.
        if (!context.create()) return;
        renderer = std::make_unique<stage::GLRenderer>();
        stage::Renderer::setCurrent(renderer.get());
        std::vector<uint8_t> pixels = picturePixels();
        texture = stage::Texture2D::create();
        texture->initWithData(pixels.data(), kSide, kSide, true);
        target = stage::RenderTexture::create(768, 1024);
        window = stage::RenderTexture::create(16, 16);
        stage::ViewState view;
        // The view state receives only a framebuffer name, so the window member has to keep the
        // texture behind that name alive as long as the renderer uses it.
        view.windowFramebuffer = window->getFramebufferName();
        renderer->setViewState(view);
        stage::AutoreleasePool::getInstance()->drain();
        ok = true;
    }
};

// Stays null until BM_StageBatched first runs; sfml() reads it to find out whether there is an EGL
// context to release.
Stage* s_stage = nullptr;

void BM_StageBatched(benchmark::State& state) {
    if (!s_stage) s_stage = new Stage();  // kept until exit with its context
    // The context is made current on every call, not just after creation, because sfml() releases
    // it and the benchmarks may be run in any order.
    if (!s_stage->ok || !s_stage->context.makeCurrent()) {
        state.SkipWithError("no EGL display with a GLES2 context");
        return;
    }
    stage::RefPtr<stage::Node> root = stage::Node::create();
    for (int i = 0; i < state.range(0); ++i) {
        stage::Sprite* s = stage::Sprite::createWithTexture(s_stage->texture);
        s->setPosition(spriteX(i), spriteY(i));
        s->setRotation(spriteAngle(i));
        root->addChild(s);
    }
    // The sprites survive this because root holds them as children, and root itself is held by the
    // RefPtr.
    stage::AutoreleasePool::getInstance()->drain();
    measure(state, "ours", [&] {
        s_stage->renderer->beginFrame();
        s_stage->target->beginWithClear(0, 0, 0, 1);
        // One visit of the root draws all the children with no flush in between, which lets the
        // renderer join their quads.
        root->visit(s_stage->renderer.get(), stage::AffineTransform::IDENTITY);
        s_stage->target->end();
        s_stage->renderer->finish();
    });
}

// ---- SFML -----------------------------------------------------------------

struct Sfml {
    sf::RenderTexture target;
    sf::Texture texture;
    bool ok = false;
    Sfml() {
        // A failed target leaves ok false, and the texture is not attempted.
        if (!target.create(768, 1024)) return;
        std::vector<uint8_t> pixels = picturePixels();
        sf::Image image;
        image.create(kSide, kSide, pixels.data());
        ok = texture.loadFromImage(image);
    }
};

// Null without a display: SFML's objects open the display as they are made.
Sfml* sfml() {
    // GLX cannot make a context current while our EGL one is.
    if (s_stage) s_stage->context.releaseCurrent();
    // Decided once, on the first call: without DISPLAY no SFML object is constructed and later
    // calls keep returning null. The release above is outside this static, so it happens on every
    // call.
    static Sfml* instance = std::getenv("DISPLAY") ? new Sfml() : nullptr;
    return instance;
}

void BM_SfmlSprites(benchmark::State& state) {
    Sfml* f = sfml();
    if (!f || !f->ok) {
        state.SkipWithError("SFML needs an X display (run under xvfb-run)");
        return;
    }
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < state.range(0); ++i) {
        // sf::Sprite stores a pointer to the texture, not a copy; the texture belongs to the
        // static Sfml instance and outlives these sprites.
        sf::Sprite s(f->texture);
        // Moves the origin from the top-left corner to the middle (16, 16), so position and
        // rotation refer to the centre.
        s.setOrigin(kSide / 2.f, kSide / 2.f);
        // SFML's y axis points down, so the height is mirrored: sprite 1 has y = 53 and is placed
        // at 971.
        s.setPosition(spriteX(i), 1024 - spriteY(i));
        s.setRotation(spriteAngle(i));
        sprites.push_back(s);
    }
    measure(state, "SFML sprites", [&] {
        // Makes the target's context current, so that the direct glFinish call below acts on it.
        f->target.setActive(true);
        f->target.clear(sf::Color::Black);
        for (const sf::Sprite& s : sprites) f->target.draw(s);
        // SFML requires display() to bring the target's texture up to date with what was drawn, so
        // it is part of the frame's cost.
        f->target.display();
        glFinish();
    });
}

void BM_SfmlVertexArray(benchmark::State& state) {
    Sfml* f = sfml();
    if (!f || !f->ok) {
        state.SkipWithError("SFML needs an X display (run under xvfb-run)");
        return;
    }
    sf::VertexArray quads(sf::Triangles);
    for (int i = 0; i < state.range(0); ++i) {
        sf::Transform t;
        // SFML applies the last call to a point first: shift the centre to the origin, rotate,
        // then move into place. For sprite 0, with angle 0 and position (0, 1024), the corner (0,
        // 0) becomes (-16, 1008).
        t.translate(spriteX(i), 1024 - spriteY(i))
            .rotate(spriteAngle(i))
            .translate(-kSide / 2.f, -kSide / 2.f);
        // Two triangles that share the diagonal from (32, 0) to (0, 32), so each sprite costs six
        // vertices.
        const sf::Vector2f corners[6] = {{0, 0},     {kSide, 0},     {0, kSide},
                                         {kSide, 0}, {kSide, kSide}, {0, kSide}};
        // SFML counts texture coordinates in pixels by default, so the untransformed corner serves
        // as the texture coordinate too. The transforms are worked out here, ahead of the clock,
        // and the timed frames draw finished vertices.
        for (const sf::Vector2f& c : corners) quads.append(sf::Vertex(t.transformPoint(c), c));
    }
    sf::RenderStates states(&f->texture);
    measure(state, "SFML vertex array", [&] {
        f->target.setActive(true);
        f->target.clear(sf::Color::Black);
        f->target.draw(quads, states);
        f->target.display();
        glFinish();
    });
}

BENCHMARK(BM_StageBatched)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SfmlSprites)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SfmlVertexArray)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Divides the peer's time by ours, so a figure above 1 means SFML was slower: 6 ms against 3 ms
// prints 2.00. The object is defined after s_frameSeconds and is destroyed first, while the map
// still exists.
struct RatioReport {
    ~RatioReport() {
        const auto& ours = s_frameSeconds["ours"];
        for (const char* peer : {"SFML sprites", "SFML vertex array"}) {
            auto found = s_frameSeconds.find(peer);
            if (found == s_frameSeconds.end()) continue;
            for (const auto& [count, seconds] : found->second) {
                auto mine = ours.find(count);
                // Sizes that our renderer did not run, because of a skip or a filter, have nothing
                // to be divided by.
                if (mine == ours.end() || mine->second <= 0) continue;
                std::printf("%5d sprites: %s / ours frame time: %.2f\n", count, peer, seconds / mine->second);
            }
        }
    }
} s_report;

}  // namespace
