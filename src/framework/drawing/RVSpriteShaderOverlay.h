// RVSpriteShaderOverlay: a shader sprite in the overlay blend mode: per colour
// channel, with base the texture and blend the mask, base < 0.5 ? 2 * base *
// blend : 1 - 2 * (1 - base) * (1 - blend); alpha is the texture's. Every
// output is multiplied by the vertex colour. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/drawing/RVSpriteShader.h"

/// The fragment source of RVSpriteShaderOverlay.
extern const char* const rvshader_sprite_overlay_frag;

class RVSpriteShaderOverlay : public RVSpriteShader {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteShaderOverlay* create(const std::string& file);
    /// An autoreleased sprite showing the whole texture; null when the shader does not build.
    static RVSpriteShaderOverlay* createWithTexture(stage::Texture2D* texture);

    const char* getShader_frag() override { return rvshader_sprite_overlay_frag; }

protected:
    RVSpriteShaderOverlay() = default;
};
