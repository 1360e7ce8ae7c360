// RVSpriteShaderMultiply: a shader sprite whose colour channels are 1 - (1 -
// base) * (1 - blend), with base the texture and blend the mask: a lightening,
// screen-like product whatever the name suggests; alpha is the texture's.
// Every output is multiplied by the vertex colour. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/drawing/RVSpriteShader.h"

/// The fragment source of RVSpriteShaderMultiply.
extern const char* const rvshader_sprite_multiply_frag;

class RVSpriteShaderMultiply : public RVSpriteShader {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteShaderMultiply* create(const std::string& file);
    /// An autoreleased sprite showing the whole texture; null when the shader does not build.
    static RVSpriteShaderMultiply* createWithTexture(stage::Texture2D* texture);

    const char* getShader_frag() override { return rvshader_sprite_multiply_frag; }

protected:
    RVSpriteShaderMultiply() = default;
};
