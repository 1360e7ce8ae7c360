// An offscreen OpenGL ES 2 context through EGL, for pixel tests, benchmarks
// and headless runs: Mesa's surfaceless platform first, then the default
// display with a small pbuffer surface. Rendering goes to framebuffer
// objects (render textures); the surface itself is never shown. Creating
// one makes it current on the calling thread and tells the GL state cache
// that a context exists; destroying it says the context is gone. One at a
// time; main thread only.
#pragma once

#include "stage/base/Ref.h"

namespace stage {

class HeadlessGLContext {
public:
    HeadlessGLContext() = default;
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    /// Creates and makes current; false (with one log line) when no EGL
    /// display or GLES2 context can be made.
    bool create();
    void destroy();
    /// Makes the context current again on the calling thread, or releases it
    /// (another GL context, e.g. a peer library's in a benchmark, may then be
    /// made current). The GL state cache is not touched: the context keeps
    /// its state while not current.
    bool makeCurrent();
    void releaseCurrent();
    bool isValid() const { return context_ != nullptr; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    const char* platform_ = "";
};

}  // namespace stage
