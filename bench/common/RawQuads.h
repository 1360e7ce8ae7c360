// The peer our renderer is measured against: textured, coloured quads drawn
// with plain GLES2 calls, as a hand-written game loop would (its own
// program, one vertex buffer sized once and updated with glBufferSubData,
// a static index buffer, premultiplied alpha blending). Batched: all quads
// in one draw (split at 16-bit indices); or one draw per quad. It changes
// GL state behind the engine's state cache, so it invalidates the cache
// when it is done.
#pragma once

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "stage/render/GLStateCache.h"
#include "stage/render/Renderer.h"

namespace bench {

class RawQuads {
public:
    static constexpr size_t kMaxQuads = 16383;

    bool init() {
        const char* vert =
            "attribute vec4 a_position;\n"
            "attribute vec4 a_color;\n"
            "attribute vec2 a_texCoord;\n"
            "uniform mat4 u_mvp;\n"
            "varying vec4 v_color;\n"
            "varying vec2 v_texCoord;\n"
            "void main() { gl_Position = u_mvp * a_position; v_color = a_color; v_texCoord = a_texCoord; }\n";
        const char* frag =
            "precision mediump float;\n"
            "varying vec4 v_color;\n"
            "varying vec2 v_texCoord;\n"
            "uniform sampler2D u_texture;\n"
            "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";
        program_ = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vert}, std::pair{GL_FRAGMENT_SHADER, frag}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program_, 0, "a_position");
        glBindAttribLocation(program_, 1, "a_color");
        glBindAttribLocation(program_, 2, "a_texCoord");
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        mvp_ = glGetUniformLocation(program_, "u_mvp");
        std::vector<GLushort> indices(kMaxQuads * 6);
        for (size_t i = 0; i < kMaxQuads; ++i) {
            auto b = static_cast<GLushort>(i * 4);
            GLushort quad[6] = {b,
                                static_cast<GLushort>(b + 1),
                                static_cast<GLushort>(b + 2),
                                static_cast<GLushort>(b + 1),
                                static_cast<GLushort>(b + 3),
                                static_cast<GLushort>(b + 2)};
            std::copy(quad, quad + 6, &indices[i * 6]);
        }
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * sizeof(stage::V3F_C4B_T2F_Quad)),
                     nullptr, GL_DYNAMIC_DRAW);
        return linked == GL_TRUE;
    }

    /// Binds the framebuffer, its viewport of `width` x `height` pixels, an
    /// orthographic projection over the same size, the program and the
    /// texture, and premultiplied blending (or none).
    void begin(GLuint framebuffer, int width, int height, GLuint texture, bool blend = true) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glUseProgram(program_);
        float w = static_cast<float>(width), h = static_cast<float>(height);
        const float mvp[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, -1.0f / 1024, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(stage::V3F_C4B_T2F);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
    }

    void drawBatched(const stage::V3F_C4B_T2F_Quad* quads, size_t count) {
        for (size_t done = 0; done < count;) {
            size_t n = std::min(count - done, kMaxQuads);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(*quads)), quads + done);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
            done += n;
        }
    }

    void drawEach(const stage::V3F_C4B_T2F_Quad* quads, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(*quads), quads + i);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
    }

    /// Waits for the GL work and hands the GL state back to the engine.
    void end() {
        glFinish();
        stage::GLStateCache::getInstance()->invalidate();
    }

private:
    GLuint program_ = 0;
    GLint mvp_ = -1;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
};

}  // namespace bench
