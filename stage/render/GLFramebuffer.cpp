/*
 * Manages a framebuffer object that renders into a caller's texture. create() records the size and
 * depth choice, and attach() does the GL work for both create() and recreate(). Operations that
 * bind the framebuffer put the previous binding back, so a caller's render target is undisturbed.
 * Without a context the object keeps only its settings, and a later recreate() can build from
 * them.
 */
#include "stage/render/GLFramebuffer.h"

#include <cstring>

#include "stage/base/Log.h"
#include "stage/render/GLCheck.h"
#include "stage/render/GLStateCache.h"

#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif

namespace stage {

namespace {

bool hasContext() { return GLStateCache::getInstance()->isContextAvailable(); }

// Needs a current context; a null extension string counts as no support.
bool hasPackedDepthStencil() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil") != nullptr;
}

GLuint boundFramebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

}  // namespace

GLFramebuffer::~GLFramebuffer() { destroy(); }

bool GLFramebuffer::create(unsigned int texture, int width, int height, bool depthStencil) {
    destroy();
    width_ = width;
    height_ = height;
    depthStencil_ = depthStencil;
    // Counts as success although nothing was made, so getName() stays 0 until recreate() runs with
    // a context.
    if (!hasContext()) return true;
    return attach(texture);
}

bool GLFramebuffer::attach(unsigned int texture) {
    GLuint previous = boundFramebuffer();
    GL_CHECK(glGenFramebuffers(1, &framebuffer_));
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_));
    GL_CHECK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0));
    // Renderbuffers that survived recreate() are reused, so only the first attach allocates them.
    if (depthStencil_ && depthBuffer_ == 0) {
        if (hasPackedDepthStencil()) {
            GL_CHECK(glGenRenderbuffers(1, &depthBuffer_));
            GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_));
            GL_CHECK(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_));
        } else {
            // Without packed depth-stencil: 16-bit depth and a separate stencil.
            GL_CHECK(glGenRenderbuffers(1, &depthBuffer_));
            GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_));
            GL_CHECK(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_));
            GL_CHECK(glGenRenderbuffers(1, &stencilBuffer_));
            GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, stencilBuffer_));
            GL_CHECK(glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_));
        }
    }
    if (depthBuffer_) {
        GL_CHECK(
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_));
        // A packed buffer holds both parts, so the same name serves as depth and stencil
        // attachment.
        GLuint stencil = stencilBuffer_ ? stencilBuffer_ : depthBuffer_;
        GL_CHECK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil));
    }
    // Must be asked while this framebuffer is still bound, since it reports on the bound one. The
    // old binding is then restored on both outcomes.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(kLogWarn, "GLFramebuffer", "framebuffer of %d x %d incomplete (0x%04x)", width_, height_, status);
        return false;
    }
    return true;
}

// The new texture must have the size given to create(), as the depth and stencil buffers keep it.
// After a lost context forget() has to come first: stale names would otherwise be deleted in the
// new context, and a nonzero depthBuffer_ would prevent new buffers.
bool GLFramebuffer::recreate(unsigned int texture) {
    if (!hasContext()) return true;
    if (framebuffer_) {
        GL_CHECK(glDeleteFramebuffers(1, &framebuffer_));
        framebuffer_ = 0;
    }
    return attach(texture);
}

void GLFramebuffer::destroy() {
    if (hasContext()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
        if (stencilBuffer_) glDeleteRenderbuffers(1, &stencilBuffer_);
    }
    // Clears the names even without a context, which makes a second destroy() harmless.
    forget();
}

void GLFramebuffer::forget() { framebuffer_ = depthBuffer_ = stencilBuffer_ = 0; }

bool GLFramebuffer::readPixels(int width, int height, std::vector<uint8_t>& out) const {
    if (!hasContext() || framebuffer_ == 0) return false;
    // Four bytes per pixel: 3 x 2 pixels need 24 bytes. Rows are always a multiple of 4 bytes, so
    // the pack alignment of 4 below adds no padding.
    out.resize(static_cast<size_t>(width) * height * 4);
    GLuint previous = boundFramebuffer();
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_));
    GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4));
    GL_CHECK(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data()));
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, previous));
    return true;
}

}  // namespace stage
