// The GL set-up the rendering benchmarks share: one headless GLES2 context
// for the program, a GL renderer made current, and a 768 x 1024 render
// texture standing in for the window (surfaceless contexts have none).
#pragma once

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/HeadlessGLContext.h"

namespace bench {

struct GLBench {
    stage::HeadlessGLContext context;
    stage::GLRenderer* renderer = nullptr;
    stage::RefPtr<stage::RenderTexture> window;
    bool ok = false;

    /// The program's one instance (made on first use, kept until exit).
    static GLBench& get() {
        static GLBench* instance = new GLBench();
        return *instance;
    }

private:
    GLBench() {
        if (!context.create()) return;
        renderer = new stage::GLRenderer();
        stage::Renderer::setCurrent(renderer);
        window = stage::RenderTexture::create(768, 1024);
        stage::ViewState view;
        view.windowFramebuffer = window->getFramebufferName();
        renderer->setViewState(view);
        stage::AutoreleasePool::getInstance()->drain();
        ok = true;
    }
};

}  // namespace bench
