// Decoded pictures as RGBA8888 pixels, rows top-down (row 0 is the top, as in
// PNG and JPEG files). Decodes PNG (libpng) and JPEG (libjpeg-turbo) from a
// file or memory, converting grey, palette, 16-bit and alpha-less inputs;
// encodes PNG and JPEG (JPEG drops alpha). Truncated, corrupt, empty or
// oversized (a side above kMaxSide) input fails with one log line and leaves
// the image empty. The image owns its pixels. Decoding may run on any thread
// (the texture cache's decoder does); an image is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Ref.h"

namespace stage {

class Image : public Ref {
public:
    enum class Format { kUnknown, kPng, kJpeg };
    static constexpr int kMaxSide = 8192;

    /// An empty image; fill it with one of the init functions.
    static Image* create();
    Image() = default;

    /// Reads a file (resolved through FileUtils) and decodes it by its
    /// content; false with a log line on any failure.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* data, size_t size);
    /// Copies `width` x `height` RGBA8888 pixels, rows top-down.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);
    /// The same, taking the pixels over without a copy (`rgba` must hold
    /// width x height x 4 bytes).
    bool initWithRawData(std::vector<uint8_t>&& rgba, int width, int height, bool premultiplied);
    /// A transparent picture of the size.
    bool initWithSize(int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return pixels_.empty(); }
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    /// Whether the colour channels are already multiplied by alpha. Decoded
    /// files are not; render-texture read-backs are.
    bool isPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    /// Whether the source had an alpha channel (JPEG, grey and RGB PNGs not).
    bool hasAlpha() const { return hasAlpha_; }

    /// The pixel at column x, row y from the top; transparent black outside.
    Color4B getPixel(int x, int y) const;
    /// Ignored outside the picture.
    void setPixel(int x, int y, const Color4B& color);
    /// Swaps rows top for bottom.
    void flipVertical();
    /// Multiplies colour by alpha (no-op when already premultiplied).
    void premultiplyAlpha();
    /// Divides colour by alpha where alpha is above 0 (no-op unless premultiplied).
    void unpremultiplyAlpha();

    /// The format of encoded bytes by their signature.
    static Format detectFormat(const uint8_t* data, size_t size);
    /// PNG bytes of the picture (RGBA, or RGB when withAlpha is false).
    bool encodePNG(std::vector<uint8_t>& out, bool withAlpha = true) const;
    /// JPEG bytes of the picture, alpha dropped; quality 1..100.
    bool encodeJPEG(std::vector<uint8_t>& out, int quality = 90) const;
    /// Saves to an absolute or writable path; the format follows the extension
    /// (".png", ".jpg" or ".jpeg", any case). isToRGB drops alpha from a PNG.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;

private:
    bool decodePNG(const uint8_t* data, size_t size);
    bool decodeJPEG(const uint8_t* data, size_t size);
    bool acceptSize(long width, long height, const char* what);

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    bool hasAlpha_ = true;
    std::vector<uint8_t> pixels_;
};

}  // namespace stage
