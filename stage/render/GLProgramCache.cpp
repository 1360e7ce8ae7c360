/*
 * Holds the GLSL sources of four stock programs and hands out the compiled programs by key. A
 * lookup tries the retained map first and compiles through makeStandard on a miss, so a program
 * registered with addProgram under a stock key is used in place of the built-in one. The instance
 * itself is made on first use and can be dropped and built again.
 */
#include "stage/render/GLProgramCache.h"

#include "stage/base/Log.h"

namespace stage {

namespace {

GLProgramCache* s_instance = nullptr;

const char* const kPositionColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "}\n";

const char* const kPositionColorFrag =
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";

const char* const kPositionTextureColorFrag =
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
    "}\n";

const char* const kPositionTextureVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

// GL starts uniforms at zero after linking, so the output is transparent black until a caller sets
// u_color.
const char* const kPositionTextureUColorFrag =
    "uniform vec4 u_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord) * u_color;\n"
    "}\n";

// The test uses the texture's own alpha, before the vertex colour is multiplied in, so fading
// through the colour does not change the cut-out shape. With u_alphaValue 0.5, a texel of alpha
// 0.5 is discarded and one of 0.6 is kept.
const char* const kAlphaTestFrag =
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alphaValue;\n"
    "void main() {\n"
    "    vec4 texColor = texture2D(u_texture, v_texCoord);\n"
    "    if (texColor.a <= u_alphaValue) discard;\n"
    "    gl_FragColor = texColor * v_fragmentColor;\n"
    "}\n";

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_instance) s_instance = new GLProgramCache();
    return s_instance;
}

void GLProgramCache::destroyInstance() {
    // Deleting null does nothing, and clearing the pointer lets the next getInstance build an
    // empty cache.
    delete s_instance;
    s_instance = nullptr;
}

GLProgram* GLProgramCache::getProgram(const std::string& key) {
    GLProgram* program = programs_.at(key);
    if (program) return program;
    program = makeStandard(key);
    // A program that could not be made is not stored, so a later request for the key tries again.
    if (program) programs_.insert(key, program);
    return program;
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& key) {
    if (program) programs_.insert(key, program);
}

GLProgram* GLProgramCache::makeStandard(const std::string& key) {
    if (key == kPositionTextureColor) {
        return GLProgram::createWithSources(GLProgram::kPositionTextureColorVert, kPositionTextureColorFrag);
    }
    if (key == kPositionColor) return GLProgram::createWithSources(kPositionColorVert, kPositionColorFrag);
    if (key == kPositionTextureUColor) {
        return GLProgram::createWithSources(kPositionTextureVert, kPositionTextureUColorFrag);
    }
    if (key == kPositionTextureColorAlphaTest) {
        return GLProgram::createWithSources(GLProgram::kPositionTextureColorVert, kAlphaTestFrag);
    }
    log(kLogWarn, "GLProgramCache", "no program named %s", key.c_str());
    return nullptr;
}

}  // namespace stage
