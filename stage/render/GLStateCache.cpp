/*
 * Compares each requested state with a shadow copy and calls GL when they differ. Requests made
 * without a context are not recorded, and a context change or invalidate() resets the shadow so
 * that the next requests go through. deleteTexture and deleteProgram edit the shadow and make no
 * GL call themselves.
 */
#include "stage/render/GLStateCache.h"

#include "stage/base/Macros.h"
#include "stage/render/GLCheck.h"

namespace stage {

namespace {
// Zero cannot mark an unknown state, since it is a valid value here: no program, no texture, or
// GL_ZERO.
constexpr unsigned int kUnknown = 0xffffffffu;
}  // namespace

GLStateCache* GLStateCache::getInstance() {
    static GLStateCache instance;
    return &instance;
}

void GLStateCache::setContextAvailable(bool available) {
    contextAvailable_ = available;
    invalidate();
}

void GLStateCache::invalidate() {
    program_ = kUnknown;
    for (unsigned int& t : textures_) t = kUnknown;
    blendSrc_ = kUnknown;
    blendDst_ = kUnknown;
    blendEquation_ = kUnknown;
    attribs_ = 0;
    attribsKnown_ = false;
    blendEnabled_ = false;
}

void GLStateCache::useProgram(unsigned int program) {
    if (!contextAvailable_ || program == program_) return;
    program_ = program;
    GL_CHECK(glUseProgram(program));
}

void GLStateCache::bindTexture2D(int unit, unsigned int texture) {
    STAGE_ASSERT(unit >= 0 && unit < kMaxTextureUnits, "texture unit out of range");
    if (!contextAvailable_ || textures_[unit] == texture) return;
    textures_[unit] = texture;
    // Binds on unit 0 skip glActiveTexture, so unit 0 must be made active again after another unit
    // is used.
    if (unit != 0) GL_CHECK(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
    if (unit != 0) GL_CHECK(glActiveTexture(GL_TEXTURE0));
}

void GLStateCache::deleteTexture(unsigned int texture) {
    for (unsigned int& t : textures_) {
        if (t == texture) t = kUnknown;
    }
}

void GLStateCache::deleteProgram(unsigned int program) {
    // GL may hand a freed name out again, and a stale entry would make useProgram skip the new
    // program.
    if (program_ == program) program_ = kUnknown;
}

void GLStateCache::blendFunc(unsigned int src, unsigned int dst) {
    if (!contextAvailable_) return;
    bool disable = src == GL_ONE && dst == GL_ZERO;
    if (disable) {
        // After invalidate(), blendEnabled_ is false although GL's real state is not known. The
        // unknown source factor tells that case apart, so blending is still switched off once.
        if (blendEnabled_ || blendSrc_ == kUnknown) GL_CHECK(glDisable(GL_BLEND));
        blendEnabled_ = false;
    } else if (!blendEnabled_) {
        GL_CHECK(glEnable(GL_BLEND));
        blendEnabled_ = true;
    }
    if (src == blendSrc_ && dst == blendDst_) return;
    blendSrc_ = src;
    blendDst_ = dst;
    GL_CHECK(glBlendFunc(src, dst));
}

void GLStateCache::blendEquation(unsigned int equation) {
    if (!contextAvailable_ || equation == blendEquation_) return;
    blendEquation_ = equation;
    GL_CHECK(glBlendEquation(equation));
}

void GLStateCache::enableVertexAttribs(uint32_t flags) {
    if (!contextAvailable_) return;
    for (GLuint i = 0; i < 3; ++i) {
        uint32_t bit = 1u << i;
        bool want = (flags & bit) != 0;
        bool have = (attribs_ & bit) != 0;
        // Going from flags 7 to 3 disables just location 2; after invalidate() each location is
        // sent whatever the shadow says.
        if (attribsKnown_ && want == have) continue;
        if (want) {
            GL_CHECK(glEnableVertexAttribArray(i));
        } else {
            GL_CHECK(glDisableVertexAttribArray(i));
        }
    }
    attribs_ = flags;
    attribsKnown_ = true;
}

}  // namespace stage
