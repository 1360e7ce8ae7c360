// Decoding a 1024 x 1024 picture: PNG (libpng, through Image) against the
// same picture as JPEG, and PNG encoding for scale. The picture is a smooth
// gradient with noise, so neither codec gets it for free. Prints the ratios
// at the end. Run: bench_ImageBench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "stage/image/Image.h"

namespace {

using stage::Image;

// Encodes one generated picture as PNG and JPEG in memory, then times decoding both and encoding
// the PNG again. The benchmarks share that picture through pictures() and run their work through
// measure, which stores the mean seconds under a name. When the program exits, the destructor of
// s_report turns those times into ratios.
struct Pictures {
    Image* source = new Image();
    std::vector<uint8_t> png;
    std::vector<uint8_t> jpeg;
    Pictures() {
        source->initWithSize(1024, 1024);
        uint32_t seed = 12345;
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 1024; ++x) {
                // A fixed seed and wrapping 32-bit arithmetic give the same picture on every run.
                // The top four bits serve as noise from 0 to 15.
                seed = seed * 1664525u + 1013904223u;
                auto noise = static_cast<int>(seed >> 28);
                // Red and green can wrap: x = 1023 with noise 15 gives 255 + 15 = 270, stored as
                // 14. Blue carries no noise and peaks at 2046 / 8 = 255.
                source->setPixel(x, y,
                                 stage::Color4B(static_cast<uint8_t>((x / 4 + noise) & 0xff),
                                                static_cast<uint8_t>((y / 4 + noise) & 0xff),
                                                static_cast<uint8_t>(((x + y) / 8) & 0xff), 255));
            }
        }
        source->encodePNG(png);
        source->encodeJPEG(jpeg, 90);
    }
};

Pictures& pictures() {
    static Pictures* p = new Pictures();
    return *p;
}

// Must stay declared before s_report: statics are destroyed in reverse order, and that destructor
// still reads this map.
std::map<std::string, double> s_seconds;

template <typename Work>
void measure(benchmark::State& state, const std::string& name, Work work) {
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // The library may call a benchmark several times with growing iteration counts; the last
    // call's mean replaces earlier ones.
    if (state.iterations() > 0) s_seconds[name] = elapsed.count() / static_cast<double>(state.iterations());
    // Counts unpacked pixels at 4 bytes each, not file size, so PNG and JPEG rates compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * 4);
}

void BM_DecodePng1024(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = pictures().png;
    measure(state, "png decode", [&] {
        Image image;
        benchmark::DoNotOptimize(image.initWithImageData(bytes.data(), bytes.size()));
    });
    state.counters["file KiB"] = static_cast<double>(bytes.size()) / 1024.0;
}

void BM_DecodeJpeg1024(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = pictures().jpeg;
    measure(state, "jpeg decode", [&] {
        Image image;
        benchmark::DoNotOptimize(image.initWithImageData(bytes.data(), bytes.size()));
    });
    state.counters["file KiB"] = static_cast<double>(bytes.size()) / 1024.0;
}

void BM_EncodePng1024(benchmark::State& state) {
    measure(state, "png encode", [&] {
        std::vector<uint8_t> out;
        benchmark::DoNotOptimize(pictures().source->encodePNG(out));
    });
}

BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng1024)->Unit(benchmark::kMillisecond);

struct RatioReport {
    ~RatioReport() {
        // operator[] yields 0 for a benchmark that did not run, so the checks here drop its ratio
        // and avoid dividing by zero.
        double png = s_seconds["png decode"];
        if (png <= 0) return;
        if (s_seconds["jpeg decode"] > 0) {
            std::printf("PNG decode / JPEG decode time: %.2f\n", png / s_seconds["jpeg decode"]);
        }
        if (s_seconds["png encode"] > 0)
            std::printf("PNG encode / PNG decode time: %.2f\n", s_seconds["png encode"] / png);
    }
} s_report;

}  // namespace
