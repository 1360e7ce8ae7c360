/*
 * Provides the GL side of pixel tests: one context shared by the whole program, and for each test
 * a renderer whose window is a render texture. SetUp builds the director, then the context, then
 * the window; renderToImage draws into a further texture and reads it back.
 */
#include "support/GLTestContext.h"

#include "stage/core/Node.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/HeadlessGLContext.h"
#include "stage/render/Renderer.h"

namespace stage::test {

bool ensureHeadlessGL() {
    // Lives until the program exits: EGL displays do not like being made
    // and torn down per test.
    static HeadlessGLContext* context = [] {
        auto* made = new HeadlessGLContext();
        made->create();
        return made;
    }();
    // A context that could not be made is kept as well, so later calls get the same answer without
    // another attempt.
    return context->isValid();
}

void OffscreenWindow::open() {
    renderer_ = std::make_unique<GLRenderer>();
    window_ = RenderTexture::create(768, 1024);
    window_->retain();
    ViewState view;
    view.windowFramebuffer = window_->getFramebufferName();
    renderer_->setViewState(view);
    Renderer::setCurrent(renderer_.get());
}

void OffscreenWindow::close() {
    if (window_) window_->release();
    window_ = nullptr;
    // The current pointer is cleared before the renderer is destroyed, otherwise it would dangle.
    if (renderer_ && Renderer::getCurrent() == renderer_.get()) Renderer::setCurrent(nullptr);
    renderer_.reset();
}

void GLTest::SetUp() {
    DirectorFixture::SetUp();
    if (!ensureHeadlessGL()) {
        // The skip returns from this function only, so a derived SetUp must check IsSkipped()
        // before going on. TearDown still runs, and close() copes with a window that was never
        // opened.
        GTEST_SKIP() << "no EGL display with a GLES2 context (Mesa surfaceless or pbuffer) can be made here";
    }
    window_.open();
}

Image* GLTest::renderToImage(Node* root, int width, int height, const Color4F& background) {
    RenderTexture* rt = RenderTexture::create(width, height);
    if (!rt) return nullptr;
    rt->beginWithClear(background.r, background.g, background.b, background.a);
    if (root) root->visit(renderer(), AffineTransform::IDENTITY);
    rt->end();
    return rt->newImage(true);
}

void GLTest::TearDown() {
    // The scene and the caches go while the renderer that drew them exists.
    DirectorFixture::TearDown();
    window_.close();
}

}  // namespace stage::test
