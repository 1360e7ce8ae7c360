// Feeds arbitrary bytes to the picture decoder (PNG and JPEG by signature).
// A picture that decodes must have sides within the limit and exactly four
// bytes per pixel, and must survive premultiplying and re-encoding; a
// failure must leave the image empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "stage/image/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stage::Image image;
    if (!image.initWithImageData(data, size)) {
        if (!image.isEmpty() || image.getWidth() != 0 || image.getHeight() != 0) std::abort();
        return 0;
    }
    const int w = image.getWidth(), h = image.getHeight();
    if (w < 1 || h < 1 || w > stage::Image::kMaxSide || h > stage::Image::kMaxSide) std::abort();
    if (image.getDataLen() != static_cast<size_t>(w) * h * 4) std::abort();
    (void)image.getPixel(w - 1, h - 1);
    image.premultiplyAlpha();
    // Re-encoding small pictures only: large ones would spend the run on zlib.
    if (static_cast<size_t>(w) * h <= 64 * 64) {
        std::vector<uint8_t> png;
        if (!image.encodePNG(png)) std::abort();
        stage::Image again;
        if (!again.initWithImageData(png.data(), png.size()) || again.getWidth() != w ||
            again.getHeight() != h)
            std::abort();
    }
    return 0;
}
