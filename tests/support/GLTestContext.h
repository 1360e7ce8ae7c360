// The fixture of pixel tests: one headless GLES2 context for the whole test
// program (made on first use), a GL renderer installed as the current one
// with a view of the design size whose "window" is an offscreen render
// texture (a surfaceless context has no window framebuffer), and clean
// caches around every test. A
// test skips (GTEST_SKIP with the reason) when no EGL display can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "stage/base/Color.h"
#include "stage/render/GLRenderer.h"

namespace stage {
class Image;
class Node;
class RenderTexture;
}  // namespace stage

namespace stage::test {

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GLRenderer* renderer() const { return renderer_.get(); }
    /// Draws `root` (visit with the identity transform) into a new render
    /// texture of w x h points cleared to `background`; returns the picture
    /// rows top-down (the caller owns it).
    Image* renderToImage(Node* root, int width, int height, const Color4F& background);

private:
    std::unique_ptr<GLRenderer> renderer_;
    RenderTexture* window_ = nullptr;  // retained: stands in for the window framebuffer
};

/// True when the shared headless context exists (made on first call).
bool ensureHeadlessGL();

}  // namespace stage::test
