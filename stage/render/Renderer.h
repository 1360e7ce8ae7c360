// What nodes draw through. The GLES2 renderer draws and batches; a null
// renderer lets logic run without a GL context; a recording renderer lets
// tests see what would be drawn. The director calls beginFrame before
// visiting the running scene and endFrame after it. Main (GL) thread only.
#pragma once

namespace stage {

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame on the default framebuffer: viewport, projection, clear.
    virtual void beginFrame() = 0;
    /// Flushes what is batched and ends the frame.
    virtual void endFrame() = 0;
};

}  // namespace stage
