// RVSpriteShaderScreen: a shader sprite whose output is texture times mask on
// all four channels, alpha included: a darkening, multiply-like product
// whatever the name suggests. Every output is multiplied by the vertex colour.
// Main (GL) thread only.
#pragma once

#include <string>

#include "framework/drawing/RVSpriteShader.h"

/// The fragment source of RVSpriteShaderScreen.
extern const char* const rvshader_sprite_screen_frag;

class RVSpriteShaderScreen : public RVSpriteShader {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteShaderScreen* create(const std::string& file);
    /// An autoreleased sprite showing the whole texture; null when the shader does not build.
    static RVSpriteShaderScreen* createWithTexture(stage::Texture2D* texture);

    const char* getShader_frag() override { return rvshader_sprite_screen_frag; }

protected:
    RVSpriteShaderScreen() = default;
};
