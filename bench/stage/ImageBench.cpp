// Decoding a 1024 x 1024 PNG into RGBA8888, each beside a peer in the same
// run: through Image (our libpng reader) against direct libpng (its
// simplified API reading straight into an RGBA buffer) and against
// stb_image, on two pictures: an opaque photo-like one (smooth colour with
// grain, stored as RGB) and one with soft alpha (RGBA). The goal is at most
// 1.10 times the faster peer. JPEG decode and PNG encode are printed for
// scale. Run: bench_ImageBench
#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/SideBySide.h"
#include "stage/image/Image.h"

namespace {

using stage::Image;

struct Picture {
    std::vector<uint8_t> png;
    std::vector<uint8_t> jpeg;
};

/// `alpha`: a soft round mask over the picture, else opaque and stored as RGB.
Picture makePicture(bool alpha) {
    auto* source = new Image();
    source->initWithSize(1024, 1024);
    uint32_t seed = 12345;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            seed = seed * 1664525u + 1013904223u;
            auto noise = static_cast<int>(seed >> 28);
            double d = std::hypot(x - 511.5, y - 511.5) / 512;
            auto a = static_cast<uint8_t>(alpha ? (d >= 1 ? 0 : 255 * (1 - d * d)) : 255);
            source->setPixel(x, y,
                             stage::Color4B(static_cast<uint8_t>((x / 4 + noise) & 0xff),
                                            static_cast<uint8_t>((y / 4 + noise) & 0xff),
                                            static_cast<uint8_t>(((x + y) / 8) & 0xff), a));
        }
    Picture p;
    source->encodePNG(p.png, alpha);
    source->encodeJPEG(p.jpeg, 90);
    source->release();
    return p;
}

const Picture& picture(bool alpha) {
    static const Picture* opaque = new Picture(makePicture(false));
    static const Picture* soft = new Picture(makePicture(true));
    return alpha ? *soft : *opaque;
}

void decodeOurs(const std::vector<uint8_t>& bytes) {
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size())) std::abort();
    benchmark::DoNotOptimize(image.getData());
}

void decodeLibpng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) std::abort();
    image.format = PNG_FORMAT_RGBA;
    // Uninitialised storage, as a direct user would take it.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
    if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) std::abort();
    benchmark::DoNotOptimize(pixels.get());
}

void decodeStb(const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!pixels) std::abort();
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
}

void BM_DecodePng1024(benchmark::State& state) {
    bool alpha = state.range(0) != 0;
    bool stb = state.range(1) != 0;
    const std::vector<uint8_t>& bytes = picture(alpha).png;
    bench::sideBySide(
        state,
        std::string(stb ? "stb_image" : "direct libpng") + (alpha ? ", RGBA picture" : ", RGB picture"), 1.10,
        [&] { decodeOurs(bytes); }, [&] { stb ? decodeStb(bytes) : decodeLibpng(bytes); });
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
}
BENCHMARK(BM_DecodePng1024)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"alpha", "stb"})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg1024(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = picture(false).jpeg;
    for (auto _ : state) decodeOurs(bytes);
}
BENCHMARK(BM_DecodeJpeg1024)->Unit(benchmark::kMillisecond);

void BM_EncodePng1024(benchmark::State& state) {
    Image image;
    image.initWithImageData(picture(false).png.data(), picture(false).png.size());
    for (auto _ : state) {
        std::vector<uint8_t> out;
        benchmark::DoNotOptimize(image.encodePNG(out));
    }
}
BENCHMARK(BM_EncodePng1024)->Unit(benchmark::kMillisecond);

}  // namespace
