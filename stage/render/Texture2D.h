// A GL texture made from an image or raw RGBA8888 pixels: its size in pixels,
// its content size in points (pixels at a content scale of 1), whether its
// colour is premultiplied, and its sampling (linear or nearest) and wrapping
// (clamp or repeat), and whether a picture is opaque. Pictures are
// premultiplied on upload unless they already are. Without a GL context the texture keeps its sizes and flags
// and holds no GL name, so logic runs the same. Main (GL) thread only.
#pragma once

#include <cstdint>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class Image;

class Texture2D : public Ref {
public:
    struct TexParams {
        bool linear = true;   ///< linear (smooth) or nearest sampling
        bool repeat = false;  ///< repeat or clamp-to-edge wrapping, both axes
        bool operator==(const TexParams& o) const { return linear == o.linear && repeat == o.repeat; }
    };

    /// Null when the image is null or empty.
    static Texture2D* createWithImage(Image* image);
    static Texture2D* create();
    Texture2D() = default;
    ~Texture2D() override;

    /// Uploads the image, premultiplied unless it already is; with
    /// `premultiply` false the pixels go up as they are and the texture is
    /// premultiplied only if the image was.
    bool initWithImage(Image* image, bool premultiply = true);
    /// Uploads `width` x `height` RGBA8888 pixels in their row order (row 0
    /// becomes texture coordinate v = 0: the top of a picture, the bottom of
    /// a render texture). Null pixels give uninitialised storage (render
    /// targets).
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied,
                      bool premultiply = true);

    /// GL name, 0 without a context.
    unsigned int getName() const { return name_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    /// The size in points (pixels at content scale 1).
    Size getContentSize() const { return contentSize_; }
    /// Makes the point size differ from the pixel size (render textures with
    /// a content scale).
    void setContentSize(const Size& points) { contentSize_ = points; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    /// Whether every pixel has alpha 255: recorded once, when a picture is
    /// uploaded with initWithImage (a source without alpha, or a scan of its
    /// alpha). Textures made from raw data (render targets, text) and
    /// replaced pixels count as not opaque.
    bool isOpaque() const { return opaque_; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return params_; }
    /// Linear sampling.
    void setAntiAliasTexParameters();
    /// Nearest sampling.
    void setAliasTexParameters();

    /// Replaces the pixels with the image's (RGBA8888, the image's own size,
    /// uploaded as they are), keeping this texture's GL name so sprites and
    /// framebuffers that use it stay valid; sampling becomes linear, wrapping
    /// clamp-to-edge. The recorded sizes stay as they were.
    void rv_replaceTextureFromImage(Image* image);

    /// Overwrites all pixels in place (glTexSubImage2D, the texture's own
    /// size, uploaded as they are): name, storage and parameters stay.
    void updatePixels(const uint8_t* rgba);

    /// Makes a new GL texture after the context was re-created (the old name
    /// is dead) from the given pixels, same sizes and parameters.
    void reloadWithImage(Image* image);
    void reloadWithData(const uint8_t* rgba);
    /// Drops the GL name without deleting it (the context that owned it is gone).
    void forgetGLName() { name_ = 0; }

    /// Bytes of pixel memory the texture stands for (4 per pixel).
    size_t getBytes() const { return static_cast<size_t>(pixelsWide_) * pixelsHigh_ * 4; }

private:
    void upload(const uint8_t* rgba, int width, int height);
    void applyParameters();
    void deleteGLName();

    unsigned int name_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    bool premultiplied_ = true;
    bool opaque_ = false;
    TexParams params_;
};

}  // namespace stage
