// A picture nodes can be drawn into: an RGBA8888 texture (premultiplied
// colour, linear sampling) of a size in points times a content scale (1
// unless told), behind a framebuffer with an optional 24-bit depth and 8-bit
// stencil buffer. Between begin and end, node->visit(renderer, transform)
// draws into it with a projection over its own size (origin bottom-left), so
// a node lands at its position in the picture; begin/end pairs nest, each end
// restoring the previous target, viewport and projection. The node shows the
// picture through its sprite (flipped vertically, since GL rows run bottom-
// up), centred on the node's position. Drawing goes through
// Renderer::getCurrent(); with none (or no GL context) nothing is drawn and
// read-backs are transparent. The node owns its texture, sprite and
// framebuffer. Main (GL) thread only.
#pragma once

#include <string>
#include <vector>

#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/render/GLFramebuffer.h"

namespace stage {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class DepthStencil { kNone, kDepth24Stencil8 };
    enum class ImageFormat { kPng, kJpeg };

    /// Null for a size below 1 x 1 or above the image limit in pixels.
    static RenderTexture* create(int width, int height, DepthStencil depth = DepthStencil::kNone,
                                 float contentScale = 1);
    bool initWithWidthAndHeight(int width, int height, DepthStencil depth, float contentScale);
    ~RenderTexture() override;

    /// Rebuilds every live render texture after the GL context was
    /// re-created; each takes back the picture it kept (keepPicture or
    /// rv_renderTextureChanged), or starts transparent.
    static void reloadAll();
    /// Reads the picture into the retained copy reloadAll restores from.
    void keepPicture();

    /// Starts drawing into the picture (through the current renderer).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    /// Also clears depth (to 1) and stencil (to 0) when they exist.
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    /// Clears the whole picture to the colour.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return beginDepth_ > 0; }

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const;
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    unsigned int getFramebufferName() const { return framebuffer_.getName(); }

    /// A new image of the picture (the caller owns the one reference; not
    /// autoreleased), rows top-down when `flipImage`, else in GL's bottom-up
    /// order. Premultiplied. Transparent without a context.
    Image* newImage(bool flipImage = true);
    /// Saves the picture; a relative path is put in the writable folder.
    bool saveToFile(const std::string& path, ImageFormat format);

    /// Puts a picture of this size, in GL's bottom-up row order (as
    /// newImage(false) gives it), back into the texture in place; the image
    /// itself becomes the kept copy for a context re-creation (shared, not
    /// copied). False for a picture of another size.
    bool restorePicture(Image* bottomUp);

    /// Deletes the framebuffer and makes a new one on the texture as it is
    /// now (after rv_replaceTextureFromImage), keeping the bound framebuffer;
    /// also keeps a copy of the picture for a context re-creation.
    void rv_renderTextureChanged();

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    RenderTexture();
    bool allocate(const uint8_t* pixelsBottomUp);
    /// The picture as it is, bottom-up (the caller owns it); null when it
    /// cannot be read.
    Image* readPicture();

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    float contentScale_ = 1;
    DepthStencil depth_ = DepthStencil::kNone;
    Sprite* sprite_ = nullptr;  // retained; not a child
    GLFramebuffer framebuffer_;
    int beginDepth_ = 0;
    std::vector<Renderer*> beganOn_;  // not owned: the renderer each begin pushed on
    RefPtr<Image> keptPicture_;       // bottom-up, for reloadAll
};

}  // namespace stage
