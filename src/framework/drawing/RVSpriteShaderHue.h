// RVSpriteShaderHue: a shader sprite in the hue blend mode: the mask's hue
// with the texture's saturation and lightness, and the texture's alpha. Where
// the mask or the texture is fully transparent the texture shows unchanged.
// Every output is multiplied by the vertex colour. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/drawing/RVSpriteShader.h"

/// The fragment source of RVSpriteShaderHue.
extern const char* const rvshader_sprite_hue_frag;

class RVSpriteShaderHue : public RVSpriteShader {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteShaderHue* create(const std::string& file);
    /// An autoreleased sprite showing the whole texture; null when the shader does not build.
    static RVSpriteShaderHue* createWithTexture(stage::Texture2D* texture);

    const char* getShader_frag() override { return rvshader_sprite_hue_frag; }

protected:
    RVSpriteShaderHue() = default;
};
