/*
 * Turns RGBA pixels into GL textures and can build them again after the context was lost. The init
 * methods record sizes and flags and then call upload, which creates a name if there is none,
 * fills level 0 and reapplies params_. Without a context the GL calls are skipped but the recorded
 * fields are still set. Binds go through GLStateCache and are not undone afterwards, so the
 * texture last worked on stays bound.
 */
#include "stage/render/Texture2D.h"

#include <vector>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/image/Image.h"
#include "stage/render/GLCheck.h"
#include "stage/render/GLStateCache.h"

namespace stage {

namespace {

bool hasContext() { return GLStateCache::getInstance()->isContextAvailable(); }

// Scales each colour by its alpha, rounding to nearest, and leaves alpha alone: red 200 with alpha
// 128 gives (25600 + 127) / 255 = 100. The source is not changed.
std::vector<uint8_t> premultipliedCopy(const uint8_t* rgba, size_t pixels) {
    std::vector<uint8_t> out(rgba, rgba + pixels * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        unsigned int a = out[i + 3];
        for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>((out[i + c] * a + 127) / 255);
    }
    return out;
}

// ANDs all alpha bytes together; the result stays 255 only if no byte has a cleared bit, so a
// single 254 makes it false.
bool allAlphaOpaque(const uint8_t* rgba, size_t pixels) {
    uint8_t all = 255;
    for (size_t i = 0; i < pixels; ++i) all &= rgba[i * 4 + 3];
    return all == 255;
}

}  // namespace

Texture2D* Texture2D::create() { return makeAutoreleased(new Texture2D()); }

Texture2D* Texture2D::createWithImage(Image* image) {
    return makeAutoreleased(new Texture2D(),
                            [&](Texture2D* texture) { return texture->initWithImage(image); });
}

Texture2D::~Texture2D() { deleteGLName(); }

void Texture2D::deleteGLName() {
    if (name_ != 0 && hasContext()) {
        // The state cache drops the name before GL frees it, because GL may give the same number
        // to a later texture.
        GLStateCache::getInstance()->deleteTexture(name_);
        glDeleteTextures(1, &name_);
    }
    name_ = 0;
}

bool Texture2D::initWithImage(Image* image, bool premultiply) {
    if (!image || image->isEmpty()) {
        log(kLogWarn, "Texture2D", "no picture to make a texture from");
        return false;
    }
    if (!initWithData(image->getData(), image->getWidth(), image->getHeight(), image->isPremultipliedAlpha(),
                      premultiply)) {
        return false;
    }
    // Must follow initWithData, which clears opaque_. Scanning the source is enough, since
    // premultiplying does not alter alpha.
    opaque_ = !image->hasAlpha() ||
              allAlphaOpaque(image->getData(), static_cast<size_t>(image->getWidth()) * image->getHeight());
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied,
                             bool premultiply) {
    if (width <= 0 || height <= 0) {
        log(kLogWarn, "Texture2D", "texture of %d x %d refused", width, height);
        return false;
    }
    pixelsWide_ = width;
    pixelsHigh_ = height;
    opaque_ = false;
    contentSize_ = Size(static_cast<float>(width), static_cast<float>(height));
    premultiplied_ = premultiplied || premultiply;
    // With null pixels there is nothing to convert, yet premultiplied_ above is already true,
    // describing what will be drawn into the storage. The size_t cast keeps the pixel count from
    // overflowing int.
    if (rgba && !premultiplied && premultiply) {
        std::vector<uint8_t> copy = premultipliedCopy(rgba, static_cast<size_t>(width) * height);
        upload(copy.data(), width, height);
    } else {
        upload(rgba, width, height);
    }
    return true;
}

void Texture2D::upload(const uint8_t* rgba, int width, int height) {
    if (!hasContext()) return;
    // An existing name is reused, so whoever holds it sees the new pixels.
    if (name_ == 0) GL_CHECK(glGenTextures(1, &name_));
    GLStateCache::getInstance()->bindTexture2D(0, name_);
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
    // A new name starts with a minifying filter that expects mipmaps; with only level 0 filled the
    // texture would be incomplete until the parameters are set.
    applyParameters();
}

void Texture2D::applyParameters() {
    // Without a name the values just wait in params_ until the next upload applies them.
    if (name_ == 0 || !hasContext()) return;
    GLStateCache::getInstance()->bindTexture2D(0, name_);
    GLint filter = params_.linear ? GL_LINEAR : GL_NEAREST;
    GLint wrap = params_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap));
}

void Texture2D::setTexParameters(const TexParams& params) {
    params_ = params;
    applyParameters();
}

void Texture2D::setAntiAliasTexParameters() {
    // Starts from the current parameters so that the wrapping survives a change of filter.
    TexParams params = params_;
    params.linear = true;
    setTexParameters(params);
}

void Texture2D::setAliasTexParameters() {
    TexParams params = params_;
    params.linear = false;
    setTexParameters(params);
}

void Texture2D::rv_replaceTextureFromImage(Image* image) {
    if (!image || image->isEmpty()) {
        log(kLogDebug, "Texture2D", "rv_replaceTextureFromImage: no picture");
        return;
    }
    // Reset before the context check, so the recorded sampling is the same with or without a
    // context.
    params_ = TexParams{};
    opaque_ = false;
    if (!hasContext()) return;
    if (name_ == 0) GL_CHECK(glGenTextures(1, &name_));
    GLStateCache::getInstance()->bindTexture2D(0, name_);
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getWidth(), image->getHeight(), 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, image->getData()));
    applyParameters();
}

void Texture2D::updatePixels(const uint8_t* rgba) {
    opaque_ = false;
    // glTexSubImage2D needs storage that already exists; `rgba` must hold pixelsWide_ *
    // pixelsHigh_ * 4 bytes.
    if (!rgba || name_ == 0 || !hasContext()) return;
    GLStateCache::getInstance()->bindTexture2D(0, name_);
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    GL_CHECK(
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixelsWide_, pixelsHigh_, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
}

void Texture2D::reloadWithImage(Image* image) {
    if (!image || image->isEmpty()) return;
    // Zeroed without glDeleteTextures: the number belonged to the lost context and could now name
    // another texture. Zero also makes upload generate a new name.
    name_ = 0;
    // Converts only if the texture was recorded as premultiplied and the picture is not, so the
    // pixels match the flag as they did at the first upload.
    if (image->isPremultipliedAlpha() || !premultiplied_) {
        upload(image->getData(), image->getWidth(), image->getHeight());
    } else {
        std::vector<uint8_t> copy =
            premultipliedCopy(image->getData(), static_cast<size_t>(image->getWidth()) * image->getHeight());
        upload(copy.data(), image->getWidth(), image->getHeight());
    }
}

void Texture2D::reloadWithData(const uint8_t* rgba) {
    name_ = 0;
    // Null pixels give fresh storage of the recorded size with undefined content.
    upload(rgba, pixelsWide_, pixelsHigh_);
}

}  // namespace stage
