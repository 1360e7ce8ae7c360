// SFML drawing the frames SpriteBatchBench draws (soft-edged 64 x 64 and
// 8 x 8 sprites, unrotated, 100, 1,000 and 10,000 of one texture, into a
// 768 x 1024 render texture, cleared, drawn, GL finished), as SFML is
// usually used: one sf::Sprite draw each. A separate program, since SFML
// makes its own GL context on an X display; bench/run runs it right after
// SpriteBatchBench under a virtual display and divides our frame time by
// SFML's (goal: at most 1). Without a display the benchmarks skip.
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a bench_SpriteSfmlBench
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/SideBySide.h"
#include "common/SpriteFrames.h"

namespace {

struct Sfml {
    sf::RenderTexture target;
    bool ok = false;
    Sfml() { ok = target.create(768, 1024); }
};

// Null without a display: SFML opens it as its objects are made.
Sfml* sfml() {
    static Sfml* instance = std::getenv("DISPLAY") ? new Sfml() : nullptr;
    return instance && instance->ok ? instance : nullptr;
}

void BM_SfmlSprites(benchmark::State& state) {
    Sfml* f = sfml();
    if (!f) {
        state.SkipWithError("SFML needs an X display (run under xvfb-run)");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    stage::Image* picture = bench::newSoftPicture(side);
    sf::Image image;
    image.create(static_cast<unsigned>(side), static_cast<unsigned>(side), picture->getData());
    picture->release();
    sf::Texture texture;
    texture.loadFromImage(image);
    texture.setSmooth(true);
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < count; ++i) {
        sf::Sprite s(texture);
        s.setOrigin(static_cast<float>(side) / 2, static_cast<float>(side) / 2);
        stage::Point p = bench::spritePosition(i);
        s.setPosition(p.x, 1024 - p.y);  // SFML's y runs down
        sprites.push_back(s);
    }
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(bench::millisecondsOf([&] {
            f->target.setActive(true);
            f->target.clear(sf::Color::Black);
            for (const sf::Sprite& s : sprites) f->target.draw(s);
            f->target.display();
            glFinish();
        }));
    }
    state.counters["sfml_ms"] = bench::median(frames);
}
BENCHMARK(BM_SfmlSprites)
    ->ArgsProduct({{64, 8}, {100, 1000, 10000}})
    ->ArgNames({"side", "sprites"})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
