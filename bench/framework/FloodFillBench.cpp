// RVGraphics::fillColor over a 1024 x 1024 region (inside a one-pixel
// border frame): an open square, where every row is one run, and a
// serpentine of one-pixel walls, where every row splits into short runs
// and the fill turns at each wall's end. Iterations alternate two fill
// colours, so each one refills the whole region in place. Items are the
// pixels filled: read the rate as pixels per second (M/s = megapixels per
// second).
// Run: bench_FloodFillBench
#include <benchmark/benchmark.h>

#include "framework/drawing/RVGraphics.h"
#include "stage/image/Image.h"

namespace {

using stage::Color4B;

constexpr int kRegion = 1024;
constexpr int kSide = kRegion + 2;
const Color4B kBorder(0, 0, 0, 255);

// The frame, plus for the serpentine a wall on every other column that
// leaves a gap alternately at the top and the bottom.
stage::Image* newPicture(bool serpentine) {
    auto* image = new stage::Image();
    image->initWithSize(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool frame = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            bool wall = false;
            if (serpentine && x % 2 == 0) {
                const bool gapAtTop = (x / 2) % 2 == 0;
                wall = gapAtTop ? y > 1 : y < kSide - 2;
            }
            RVGraphics::setPointColor(image, x, y, frame || wall ? kBorder : Color4B(255, 255, 255, 255));
        }
    }
    return image;
}

void fillRegion(benchmark::State& state, bool serpentine) {
    stage::Image* image = newPicture(serpentine);
    const Color4B fills[2] = {Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)};
    int64_t fillable = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) fillable += RVGraphics::getPointColor(image, x, y) != 0xff000000u;
    }
    int turn = 0;
    for (auto _ : state) {
        RVGraphics::fillColor(image, stage::Point(1, 1), fills[turn], kBorder, 0);
        turn ^= 1;
        benchmark::DoNotOptimize(image->getData());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * fillable);
    delete image;
}

void BM_FloodFillOpenSquare(benchmark::State& state) { fillRegion(state, false); }
void BM_FloodFillSerpentine(benchmark::State& state) { fillRegion(state, true); }

BENCHMARK(BM_FloodFillOpenSquare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillSerpentine)->Unit(benchmark::kMillisecond);

}  // namespace
