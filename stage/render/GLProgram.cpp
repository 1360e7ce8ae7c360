/*
 * Turns a vertex and fragment source pair into a linked GL program and keeps both sources so the
 * program can be built again. Construction enters each object in one process-wide list and
 * destruction removes it, which is how reloadAll finds the live ones. The GL work happens in
 * build, run at once when a context exists and otherwise by the first use. Callers run use before
 * setting uniforms, because GL writes a uniform to whichever program is current.
 */
#include "stage/render/GLProgram.h"

#include <algorithm>
#include <vector>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/render/GLCheck.h"
#include "stage/render/GLStateCache.h"

namespace stage {

namespace {

// The list holds plain pointers without retaining them, so the destructor must take its object
// out. Being a function-local static, it exists before the first program registers.
std::vector<GLProgram*>& livePrograms() {
    static std::vector<GLProgram*> programs;
    return programs;
}

// GLSL ES gives fragment shaders no default float precision, so a source with an unqualified float
// would not compile without this.
const char* const kFragmentPrelude =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n";

// Returns 0 on failure with the shader already deleted, so the caller owns only a non-zero name.
GLuint compileShader(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    GL_CHECK(glShaderSource(shader, 1, &text, nullptr));
    GL_CHECK(glCompileShader(shader));
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {0};
        glGetShaderInfoLog(shader, sizeof(info) - 1, nullptr, info);
        log(kLogWarn, "GLProgram", "%s shader does not compile: %s",
            type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The vertex data supplies three floats for the vec4 a_position; GL fills w with 1, which lets the
// matrix's translation take effect.
const char* const GLProgram::kPositionTextureColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "#ifdef GL_ES\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "#endif\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

GLProgram::GLProgram() { livePrograms().push_back(this); }

GLProgram::~GLProgram() {
    destroy();
    auto& programs = livePrograms();
    programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
}

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    return makeAutoreleased(new GLProgram(), &GLProgram::initWithSources, vertexSource, fragmentSource);
}

// Without a context this succeeds with nothing compiled, so a source error shows up only when use
// builds the program.
bool GLProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    vertexSource_ = vertexSource;
    fragmentSource_ = kFragmentPrelude + fragmentSource;
    if (!GLStateCache::getInstance()->isContextAvailable()) return true;
    buildFailed_ = !build();
    return !buildFailed_;
}

// The names are zeroed, not deleted, since in the new context the same number may belong to
// another object. Clearing buildFailed_ gives a program that failed before another try.
void GLProgram::reloadAll() {
    for (GLProgram* program : livePrograms()) {
        program->program_ = 0;
        program->mvpSet_ = false;
        program->buildFailed_ = false;
        if (GLStateCache::getInstance()->isContextAvailable()) program->build();
    }
}

// Members change only after a successful link. The value in program_ is then overwritten without
// being deleted, so it must be 0 or dead on entry.
bool GLProgram::build() {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource_);
    GLuint fs = vs ? compileShader(GL_FRAGMENT_SHADER, fragmentSource_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    GL_CHECK(glAttachShader(program, vs));
    GL_CHECK(glAttachShader(program, fs));
    // Bindings take effect only at the next link. Fixed locations let one set of attribute
    // pointers serve every program.
    GL_CHECK(glBindAttribLocation(program, kAttribPosition, "a_position"));
    GL_CHECK(glBindAttribLocation(program, kAttribColor, "a_color"));
    GL_CHECK(glBindAttribLocation(program, kAttribTexCoord, "a_texCoord"));
    GL_CHECK(glLinkProgram(program));
    // GL only marks attached shaders for deletion, so they last until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {0};
        glGetProgramInfoLog(program, sizeof(info) - 1, nullptr, info);
        log(kLogWarn, "GLProgram", "program does not link: %s", info);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    // An attribute the shader does not use is dropped by the linker and reports -1. A shader that
    // ignores a_color thus gets only the position and texture coordinate flags.
    attribFlags_ = 0;
    if (glGetAttribLocation(program, "a_position") >= 0) attribFlags_ |= GLStateCache::kAttribPosition;
    if (glGetAttribLocation(program, "a_color") >= 0) attribFlags_ |= GLStateCache::kAttribColor;
    if (glGetAttribLocation(program, "a_texCoord") >= 0) attribFlags_ |= GLStateCache::kAttribTexCoord;
    mvpLocation_ = glGetUniformLocation(program, kUniformMVPMatrix);
    samplerLocation_ = glGetUniformLocation(program, kUniformSampler);
    // A fresh link resets uniforms to zero, so the remembered matrix no longer matches what GL
    // holds.
    mvpSet_ = false;
    // The sampler never changes: unit 0.
    if (samplerLocation_ >= 0) {
        // glUniform1i needs the program to be current; switching through the cache keeps its
        // record in step with GL.
        GLStateCache::getInstance()->useProgram(program_);
        GL_CHECK(glUniform1i(samplerLocation_, 0));
    }
    return true;
}

// The cache hears of the deletion first, because GL may later give the same number to a new
// program.
void GLProgram::destroy() {
    if (program_ != 0 && GLStateCache::getInstance()->isContextAvailable()) {
        GLStateCache::getInstance()->deleteProgram(program_);
        glDeleteProgram(program_);
    }
    program_ = 0;
}

void GLProgram::use() {
    // A program made before the context existed is built on first use.
    if (program_ == 0 && !buildFailed_ && GLStateCache::getInstance()->isContextAvailable()) {
        // Remembering the failure keeps a broken source from being compiled and logged again at
        // every draw.
        buildFailed_ = !build();
    }
    GLStateCache::getInstance()->useProgram(program_);
}

// GL stores uniforms per program, so the comparison holds even when other programs ran in between:
// ten batches under one projection upload it once.
void GLProgram::setBuiltinUniforms(const Mat4& mvp) {
    if (program_ == 0 || mvpLocation_ < 0) return;
    if (mvpSet_ && lastMVP_ == mvp) return;
    lastMVP_ = mvp;
    mvpSet_ = true;
    GL_CHECK(glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m));
}

// Asks GL on each call and stores nothing. A rebuild may move locations, so look them up again
// after reloadAll.
int GLProgram::getUniformLocation(const char* name) const {
    if (program_ == 0) return -1;
    return glGetUniformLocation(program_, name);
}

void GLProgram::setUniformInt(int location, int value) {
    if (location >= 0 && program_) GL_CHECK(glUniform1i(location, value));
}
void GLProgram::setUniformFloat(int location, float value) {
    if (location >= 0 && program_) GL_CHECK(glUniform1f(location, value));
}
void GLProgram::setUniformVec2(int location, float x, float y) {
    if (location >= 0 && program_) GL_CHECK(glUniform2f(location, x, y));
}
void GLProgram::setUniformVec3(int location, float x, float y, float z) {
    if (location >= 0 && program_) GL_CHECK(glUniform3f(location, x, y, z));
}
void GLProgram::setUniformVec4(int location, float x, float y, float z, float w) {
    if (location >= 0 && program_) GL_CHECK(glUniform4f(location, x, y, z, w));
}
void GLProgram::setUniformMat4(int location, const Mat4& matrix) {
    if (location >= 0 && program_) GL_CHECK(glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m));
}

}  // namespace stage
