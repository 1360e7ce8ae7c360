// RVSpriteShaderColor: a shader sprite in the colour blend mode: the mask's
// hue and saturation with the texture's lightness, and the texture's alpha.
// Where the mask or the texture is fully transparent the texture shows
// unchanged. Every output is multiplied by the vertex colour. Main (GL) thread
// only.
#pragma once

#include <string>

#include "framework/drawing/RVSpriteShader.h"

/// The fragment source of RVSpriteShaderColor.
extern const char* const rvshader_sprite_color_frag;

class RVSpriteShaderColor : public RVSpriteShader {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteShaderColor* create(const std::string& file);
    /// An autoreleased sprite showing the whole texture; null when the shader does not build.
    static RVSpriteShaderColor* createWithTexture(stage::Texture2D* texture);

    const char* getShader_frag() override { return rvshader_sprite_color_frag; }

protected:
    RVSpriteShaderColor() = default;
};
