// A framebuffer object drawing into a texture, with an optional 24-bit depth
// and 8-bit stencil renderbuffer, for render textures. It owns its GL
// framebuffer and renderbuffers (not the texture). Without a GL context it
// holds nothing and reads back nothing. Main (GL) thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace stage {

class GLFramebuffer {
public:
    GLFramebuffer() = default;
    ~GLFramebuffer();
    GLFramebuffer(const GLFramebuffer&) = delete;
    GLFramebuffer& operator=(const GLFramebuffer&) = delete;

    /// Attaches `texture` (a GL texture name of `width` x `height` pixels) as
    /// colour attachment 0; false (logged) when the framebuffer is incomplete.
    bool create(unsigned int texture, int width, int height, bool depthStencil);
    /// Deletes the framebuffer, then makes a new one on the same texture,
    /// leaving the previously bound framebuffer bound.
    bool recreate(unsigned int texture);
    void destroy();
    /// Forgets the GL names without deleting them (their context is gone).
    void forget();

    unsigned int getName() const { return framebuffer_; }
    /// The pixels in GL's bottom-up row order, RGBA8888; false without a
    /// framebuffer.
    bool readPixels(int width, int height, std::vector<uint8_t>& out) const;

private:
    bool attach(unsigned int texture);

    unsigned int framebuffer_ = 0;
    unsigned int depthBuffer_ = 0;
    unsigned int stencilBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool depthStencil_ = false;
};

}  // namespace stage
