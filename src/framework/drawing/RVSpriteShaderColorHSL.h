// RVSpriteShaderColorHSL: a shader sprite that recolours its texture with a
// uniform mask colour. With M the mask colour in HSL and T the texture colour
// in HSL, the output is HSL(M hue, M saturation x T saturation x saturation
// scale, T lightness x M lightness x luminosity scale) with the texture's
// alpha, multiplied by the vertex colour. It samples no mask texture.
// Main (GL) thread only.
#pragma once

#include <string>

#include "framework/drawing/RVSpriteShader.h"
#include "stage/base/Color.h"

/// The fragment source of RVSpriteShaderColorHSL (uniforms "s_scale",
/// "l_scale" and the vec3 "c_mask" in 0..1).
extern const char* const rvshader_sprite_color_hsl_frag;

class RVSpriteShaderColorHSL : public RVSpriteShader {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteShaderColorHSL* create(const std::string& file);
    /// An autoreleased sprite showing the whole texture; null when the shader does not build.
    static RVSpriteShaderColorHSL* createWithTexture(stage::Texture2D* texture);

    const char* getShader_frag() override { return rvshader_sprite_color_hsl_frag; }
    /// Sets "s_scale", "l_scale" and "c_mask".
    void onDrawBindParameters() override;
    /// Looks the three uniforms up.
    void onInitShaderEnded() override;

    /// Multiplies the saturation; initially 1.
    void setSaturationScale(float scale) { saturationScale = scale; }
    float getSaturationScale() const { return saturationScale; }
    /// Multiplies the lightness; initially 1.
    void setLuminosityScale(float scale) { luminosityScale = scale; }
    float getLuminosityScale() const { return luminosityScale; }
    /// The mask colour, channels 0 to 255; initially white.
    void setMaskColor(const stage::Color3B& color) { maskColor = color; }
    const stage::Color3B& getMaskColor() const { return maskColor; }

protected:
    RVSpriteShaderColorHSL() = default;

    float saturationScale = 1.0f;
    float luminosityScale = 1.0f;
    stage::Color3B maskColor = stage::Color3B::WHITE;
    int saturationScaleLocation = -1;
    int luminosityScaleLocation = -1;
    int maskColorLocation = -1;
};
