// The fixture of pixel tests: one headless GLES2 context for the whole test
// program (made on first use), a clean director on the test environment, and
// a GL renderer installed as the current one with a view whose "window" is an
// offscreen render texture (a surfaceless context has no window
// framebuffer). OffscreenWindow is that renderer and window on their own,
// for fixtures built on another base. A test skips (GTEST_SKIP with the
// reason) when no EGL display can be made. Main thread only.
#pragma once

#include <memory>

#include "stage/base/Color.h"
#include "stage/render/GLRenderer.h"
#include "support/DirectorFixture.h"

namespace stage {
class Image;
class Node;
class RenderTexture;
}  // namespace stage

namespace stage::test {

/// True when the shared headless context exists (made on first call).
bool ensureHeadlessGL();

/// A GL renderer drawing into a 768 x 1024 offscreen window, installed as
/// the current renderer while open. Needs the headless context.
class OffscreenWindow {
public:
    OffscreenWindow() = default;
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;
    ~OffscreenWindow() { close(); }

    void open();
    /// Uninstalls the renderer (when it is the current one) and drops the window.
    void close();
    GLRenderer* renderer() const { return renderer_.get(); }

private:
    std::unique_ptr<GLRenderer> renderer_;
    RenderTexture* window_ = nullptr;  // retained: stands in for the window framebuffer
};

class GLTest : public DirectorFixture {
protected:
    using DirectorFixture::DirectorFixture;

    void SetUp() override;
    void TearDown() override;

    GLRenderer* renderer() const { return window_.renderer(); }
    /// Draws `root` (visit with the identity transform) into a new render
    /// texture of w x h points cleared to `background`; returns the picture
    /// rows top-down (the caller owns it).
    Image* renderToImage(Node* root, int width, int height, const Color4F& background);

private:
    OffscreenWindow window_;
};

}  // namespace stage::test
