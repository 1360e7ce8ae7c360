// RVSpriteShaderLuminosity: a shader sprite in the luminosity blend mode: the
// mask's lightness with the texture's hue and saturation, and the texture's
// alpha. Where the mask or the texture is fully transparent the texture shows
// unchanged. Every output is multiplied by the vertex colour. Main (GL) thread
// only.
#pragma once

#include <string>

#include "framework/drawing/RVSpriteShader.h"

/// The fragment source of RVSpriteShaderLuminosity.
extern const char* const rvshader_sprite_luminosity_frag;

class RVSpriteShaderLuminosity : public RVSpriteShader {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteShaderLuminosity* create(const std::string& file);
    /// An autoreleased sprite showing the whole texture; null when the shader does not build.
    static RVSpriteShaderLuminosity* createWithTexture(stage::Texture2D* texture);

    const char* getShader_frag() override { return rvshader_sprite_luminosity_frag; }

protected:
    RVSpriteShaderLuminosity() = default;
};
