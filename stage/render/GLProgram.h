// A GLSL ES program compiled and linked from vertex and fragment sources.
// Attributes are bound before linking: a_position 0, a_color 1, a_texCoord 2.
// Built-in uniforms, set by the renderer through setBuiltinUniforms:
// "u_MVPMatrix" (mat4, world points to clip space) and the sampler
// "u_texture" (texture unit 0). The standard vertex shader passes the colour
// and texture coordinate on as the varyings v_fragmentColor (lowp vec4) and
// v_texCoord (mediump vec2). A fragment source gets a default "precision
// mediump float" under GL ES prepended, which its own precision statement
// overrides. Programs keep their sources, so reloadAll() rebuilds every live
// program after the GL context was re-created. Without a context a program
// is created but holds no GL name. Main (GL) thread only.
#pragma once

#include <string>

#include "stage/base/Ref.h"
#include "stage/render/Mat4.h"

namespace stage {

class GLProgram : public Ref {
public:
    static constexpr unsigned int kAttribPosition = 0;
    static constexpr unsigned int kAttribColor = 1;
    static constexpr unsigned int kAttribTexCoord = 2;
    static constexpr const char* kUniformMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformSampler = "u_texture";

    /// The standard position-texture-colour vertex shader.
    static const char* const kPositionTextureColorVert;

    /// Compiles and links; null (and one log line with the compiler's output)
    /// when that fails with a context.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    /// Rebuilds every live program from its sources (after a context loss;
    /// the old GL names are dead and are not deleted).
    static void reloadAll();

    unsigned int getProgram() const { return program_; }
    /// Bit set of GLStateCache attribute flags the program reads.
    unsigned int getVertexAttribFlags() const { return attribFlags_; }

    /// Makes the program current (through the state cache).
    void use();
    /// Sets the MVP matrix (when changed) and the unit-0 sampler.
    void setBuiltinUniforms(const Mat4& mvp);

    /// -1 when the program has no such active uniform (or no context).
    int getUniformLocation(const char* name) const;
    // Setters act on the program in use; a location of -1 is ignored.
    void setUniformInt(int location, int value);
    void setUniformFloat(int location, float value);
    void setUniformVec2(int location, float x, float y);
    void setUniformVec3(int location, float x, float y, float z);
    void setUniformVec4(int location, float x, float y, float z, float w);
    void setUniformMat4(int location, const Mat4& matrix);

private:
    GLProgram();
    bool build();
    void destroy();

    std::string vertexSource_;
    std::string fragmentSource_;
    unsigned int program_ = 0;
    unsigned int attribFlags_ = 0;
    int mvpLocation_ = -1;
    int samplerLocation_ = -1;
    Mat4 lastMVP_;
    bool mvpSet_ = false;
    bool buildFailed_ = false;
};

}  // namespace stage
