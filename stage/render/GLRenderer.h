// The OpenGL ES 2 renderer: draws the batches the base class collects with
// one vertex buffer (sized once for kMaxQuadsPerDraw quads, each batch
// written into it with glBufferSubData) and a shared quad index buffer,
// through the GL state cache. Each frame is flushed at its end and finished
// before the next one draws, so at most one frame is queued in the driver. Needs a current GL
// context for its whole life; after a context re-creation call
// onContextRecreated (the old buffers are dead). Main (GL) thread only.
#pragma once

#include "stage/render/Renderer.h"

namespace stage {

class Image;

class GLRenderer : public Renderer {
public:
    static constexpr size_t kMaxQuadsPerDraw = 16383;  // 16-bit indices

    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    /// The window framebuffer's bottom-left `width` x `height` pixels as an
    /// autoreleased picture, rows top-down, premultiplied (flushes first).
    /// Null without a context or for an empty size.
    Image* newImageFromWindow(int width, int height);
    /// Flushes and waits until GL has finished every command (measurements).
    void finish();
    /// Makes the buffers again in a new context (the old names are not deleted).
    void onContextRecreated();

protected:
    void onBeginFrame() override;
    void onEndFrame() override;
    void submitQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                     const BlendFunc& blend) override;
    void submitCustom(const CustomDraw& command) override;
    void applyBlendEquation(BlendEquation equation) override;
    void applyScissor(bool enabled, int x, int y, int width, int height) override;
    void applyRenderTarget(const RenderTarget& target, const Mat4& projection) override;
    void applyClear(const Color4F& color, unsigned int flags) override;

private:
    void createBuffers();
    void destroyBuffers();
    /// Uploads and draws quads with the program, textures and blend already set.
    void drawBuffered(const V3F_C4B_T2F_Quad* quads, size_t count);

    unsigned int vertexBuffer_ = 0;
    unsigned int indexBuffer_ = 0;
};

}  // namespace stage
