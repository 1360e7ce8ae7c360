/*
 * Draws batches of textured quads through OpenGL ES 2 and applies the clears, scissor, blend
 * equation and render targets around them. Both submit methods set program, projection, blending,
 * textures and attribute arrays through the shared GLStateCache, then meet in drawBuffered. That
 * method copies the quads into one reused vertex buffer and draws them with an index buffer filled
 * in advance. The buffers exist only with a GL context, and while vertexBuffer_ is 0 both submit
 * methods return without drawing.
 */
#include "stage/render/GLRenderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "stage/image/Image.h"
#include "stage/render/GLCheck.h"
#include "stage/render/GLProgram.h"
#include "stage/render/GLProgramCache.h"
#include "stage/render/GLStateCache.h"
#include "stage/render/Texture2D.h"

namespace stage {

namespace {

// With no default label, the compiler can warn when a new enumerator is not handled; a value
// outside the cases falls through to adding.
GLenum toGLEquation(BlendEquation equation) {
    switch (equation) {
        case BlendEquation::kSubtract:
            return GL_FUNC_SUBTRACT;
        case BlendEquation::kReverseSubtract:
            return GL_FUNC_REVERSE_SUBTRACT;
        case BlendEquation::kAdd:
            break;
    }
    return GL_FUNC_ADD;
}

// The last arguments are byte offsets into the buffer bound to GL_ARRAY_BUFFER at the time of the
// call, so vertexBuffer_ must be bound first.
void pointAttributes() {
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    GL_CHECK(glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices))));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    GL_CHECK(glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                   reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors))));
    GL_CHECK(glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords))));
}

}  // namespace

GLRenderer::GLRenderer() { createBuffers(); }

GLRenderer::~GLRenderer() { destroyBuffers(); }

void GLRenderer::createBuffers() {
    if (!GLStateCache::getInstance()->isContextAvailable()) return;
    // Indices are 16-bit, so the last vertex, kMaxQuadsPerDraw * 4 - 1, must not exceed 65535;
    // that allows at most 16384 quads per draw.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t i = 0; i < kMaxQuadsPerDraw; ++i) {
        // The four vertices of a quad lie in the order bl, br, tl, tr. Quad 1 has base 4 and gets
        // 4, 5, 6 and 5, 7, 6, so its two triangles share the br-tl diagonal.
        auto base = static_cast<GLushort>(i * 4);
        // bl-br-tl and br-tr-tl
        GLushort* q = &indices[i * 6];
        q[0] = base;
        q[1] = static_cast<GLushort>(base + 1);
        q[2] = static_cast<GLushort>(base + 2);
        q[3] = static_cast<GLushort>(base + 1);
        q[4] = static_cast<GLushort>(base + 3);
        q[5] = static_cast<GLushort>(base + 2);
    }
    GL_CHECK(glGenBuffers(1, &vertexBuffer_));
    GL_CHECK(glGenBuffers(1, &indexBuffer_));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
    GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                          indices.data(), GL_STATIC_DRAW));
    // The vertex buffer gets its storage once, for the largest draw; every
    // batch overwrites its start. Re-specifying the storage per batch made
    // the software driver keep each old copy alive (resident memory grew
    // with every frame).
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
    GL_CHECK(glBufferData(GL_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(kMaxQuadsPerDraw * sizeof(V3F_C4B_T2F_Quad)), nullptr,
                          GL_DYNAMIC_DRAW));
}

void GLRenderer::destroyBuffers() {
    if (!GLStateCache::getInstance()->isContextAvailable()) return;
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    // Zeroed names make a second call harmless and stop the submit methods from drawing.
    vertexBuffer_ = indexBuffer_ = 0;
}

// The old names went with the lost context, so they are dropped without glDelete; in the new
// context those numbers could name other buffers.
void GLRenderer::onContextRecreated() {
    vertexBuffer_ = indexBuffer_ = 0;
    createBuffers();
}

Image* GLRenderer::newImageFromWindow(int width, int height) {
    if (!GLStateCache::getInstance()->isContextAvailable() || width <= 0 || height <= 0) return nullptr;
    // Quads still queued must reach GL first, or they would be absent from the picture.
    flush();
    // The cast comes first so that the whole product is computed in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    GLint previous = 0;
    // The caller may be drawing into a render texture, so the current binding is saved and put
    // back after the read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, getViewState().windowFramebuffer));
    // RGBA rows are always a multiple of 4 bytes, so this alignment adds no padding: 3 pixels take
    // 12 bytes, matching the size of the vector.
    GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4));
    GL_CHECK(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
    Image* image = Image::create();
    if (!image->initWithRawData(pixels.data(), width, height, true)) return nullptr;
    // glReadPixels delivers the bottom row first, so the rows are reversed.
    image->flipVertical();
    return image;
}

void GLRenderer::finish() {
    flush();
    if (GLStateCache::getInstance()->isContextAvailable()) GL_CHECK(glFinish());
}

// At most one frame in flight: the frame's commands are sent off at its end,
// and the next frame waits for them before it draws (its update has run in
// the meantime). A window's swap would pace frames like this; headless runs
// have no swap, and the software driver then queued frame after frame,
// keeping each one's binned commands (resident memory grew to 1.6 GB).
void GLRenderer::onBeginFrame() {
    if (GLStateCache::getInstance()->isContextAvailable()) GL_CHECK(glFinish());
}

void GLRenderer::onEndFrame() {
    if (GLStateCache::getInstance()->isContextAvailable()) GL_CHECK(glFlush());
}

// Splits a batch that exceeds the buffers. With 2 * kMaxQuadsPerDraw + 1 quads the loop draws a
// full part, another full part and one quad, adding two draws to the statistics. A count of 0
// draws nothing.
void GLRenderer::drawBuffered(const V3F_C4B_T2F_Quad* quads, size_t count) {
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
    pointAttributes();
    size_t done = 0;
    while (done < count) {
        size_t n = std::min(count - done, kMaxQuadsPerDraw);
        // Each part is written at offset 0, because the indices address only the first
        // kMaxQuadsPerDraw quads. GL runs commands in order, so an earlier draw still uses the
        // data it was issued with.
        GL_CHECK(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(V3F_C4B_T2F_Quad)),
                                 quads + done));
        // With an index buffer bound, the null pointer means offset 0 in that buffer.
        GL_CHECK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr));
        done += n;
        if (done < count) addDrawStats(1, 0);  // a split batch costs more than one draw
    }
}

// Without a program, the texture decides the standard one: textured quads get
// position-texture-colour, the others position-colour.
void GLRenderer::submitQuads(const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture,
                             GLProgram* program, const BlendFunc& blend) {
    if (!GLStateCache::getInstance()->isContextAvailable() || vertexBuffer_ == 0) return;
    GLStateCache* state = GLStateCache::getInstance();
    if (!program) {
        program = GLProgramCache::getInstance()->getProgram(texture ? GLProgramCache::kPositionTextureColor
                                                                    : GLProgramCache::kPositionColor);
    }
    if (!program) return;
    // This must precede the uniforms, which go to the current program, and getVertexAttribFlags,
    // whose value is filled in by the build that use may trigger.
    program->use();
    program->setBuiltinUniforms(getProjection());
    state->blendFunc(blend.src, blend.dst);
    state->bindTexture2D(0, texture ? texture->getName() : 0);
    state->enableVertexAttribs(program->getVertexAttribFlags());
    drawBuffered(quads, count);
}

// Unlike submitQuads, this has no standard program to fall back on and draws nothing without one.
// A null second texture leaves unit 1 as it was.
void GLRenderer::submitCustom(const CustomDraw& command) {
    if (!GLStateCache::getInstance()->isContextAvailable() || vertexBuffer_ == 0 || !command.program) return;
    GLStateCache* state = GLStateCache::getInstance();
    GLProgram* program = command.program;
    program->use();
    program->setBuiltinUniforms(getProjection());
    state->blendFunc(command.blend.src, command.blend.dst);
    state->bindTexture2D(0, command.textures[0] ? command.textures[0]->getName() : 0);
    if (command.textures[1]) state->bindTexture2D(1, command.textures[1]->getName());
    // Runs once the program is current, so its setters reach the right one. The callback should
    // leave u_MVPMatrix alone, since setBuiltinUniforms compares only with the matrix it sent
    // itself.
    if (command.bindUniforms) command.bindUniforms(program);
    state->enableVertexAttribs(program->getVertexAttribFlags());
    drawBuffered(command.quads, command.quadCount);
}

void GLRenderer::applyBlendEquation(BlendEquation equation) {
    GLStateCache::getInstance()->blendEquation(toGLEquation(equation));
}

void GLRenderer::applyScissor(bool enabled, int x, int y, int width, int height) {
    if (!GLStateCache::getInstance()->isContextAvailable()) return;
    if (enabled) {
        GL_CHECK(glEnable(GL_SCISSOR_TEST));
        // glScissor rejects negative sizes and would keep the previous box. A width of -5 becomes
        // 0, an empty box that clips everything.
        GL_CHECK(glScissor(x, y, std::max(0, width), std::max(0, height)));
    } else {
        GL_CHECK(glDisable(GL_SCISSOR_TEST));
    }
}

// The viewport is not part of a framebuffer's state, so it is set with every target change. The
// matrix goes unused here because the submit methods read getProjection themselves. Fractions in
// the viewport are cut off: 10.7 becomes 10.
void GLRenderer::applyRenderTarget(const RenderTarget& target, const Mat4&) {
    if (!GLStateCache::getInstance()->isContextAvailable()) return;
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer));
    GL_CHECK(glViewport(
        static_cast<GLint>(target.viewport.origin.x), static_cast<GLint>(target.viewport.origin.y),
        static_cast<GLsizei>(target.viewport.size.width), static_cast<GLsizei>(target.viewport.size.height)));
}

// Collects the chosen buffers in one mask so that a single glClear handles them together. GL
// applies the scissor test to clears too, so an enabled scissor box limits the cleared area.
void GLRenderer::applyClear(const Color4F& color, unsigned int flags) {
    if (!GLStateCache::getInstance()->isContextAvailable()) return;
    GLbitfield mask = 0;
    if (flags & kClearColor) {
        GL_CHECK(glClearColor(color.r, color.g, color.b, color.a));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearDepth) {
        // A depth of 1 is the farthest value.
        GL_CHECK(glClearDepthf(1));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kClearStencil) {
        GL_CHECK(glClearStencil(0));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) GL_CHECK(glClear(mask));
}

}  // namespace stage
