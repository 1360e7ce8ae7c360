// Shadows the GL state the engine changes most (program in use, texture
// bound per unit, blend function and equation, enabled vertex attributes) so
// redundant GL calls are skipped. It also knows whether a GL context exists
// at all: without one, textures and programs keep their logic and make no GL
// calls. One process-wide instance; main (GL) thread only. Code that changes
// this state behind the cache's back must call invalidate().
#pragma once

#include <cstdint>

namespace stage {

class GLStateCache {
public:
    static GLStateCache* getInstance();

    /// Whoever makes a context current (the host, the headless test context)
    /// says so here; a new context also invalidates the cached state.
    void setContextAvailable(bool available);
    bool isContextAvailable() const { return contextAvailable_; }

    static constexpr int kMaxTextureUnits = 4;
    enum VertexAttribFlags : uint32_t {
        kAttribPosition = 1 << 0,
        kAttribColor = 1 << 1,
        kAttribTexCoord = 1 << 2,
    };

    void useProgram(unsigned int program);
    /// Binds a 2D texture on `unit` (0..kMaxTextureUnits-1); leaves unit 0 active.
    void bindTexture2D(int unit, unsigned int texture);
    /// Forgets a texture about to be deleted so a new one with its name binds.
    void deleteTexture(unsigned int texture);
    void deleteProgram(unsigned int program);
    void blendFunc(unsigned int src, unsigned int dst);
    /// GL blend-equation value (GL_FUNC_ADD...).
    void blendEquation(unsigned int equation);
    /// Enables exactly the attributes in `flags` (locations 0, 1, 2).
    void enableVertexAttribs(uint32_t flags);
    /// Forgets everything; the next calls reach GL.
    void invalidate();

private:
    GLStateCache() { invalidate(); }

    bool contextAvailable_ = false;
    unsigned int program_;
    unsigned int textures_[kMaxTextureUnits];
    unsigned int blendSrc_;
    unsigned int blendDst_;
    unsigned int blendEquation_;
    uint32_t attribs_;
    bool attribsKnown_;
    bool blendEnabled_;
};

}  // namespace stage
