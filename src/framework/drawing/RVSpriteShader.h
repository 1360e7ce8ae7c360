// RVSpriteShader: a framework sprite drawn through its own fragment shader,
// which mixes the sprite's texture (unit 0, "u_texture") with a mask texture
// (unit 1, "u_mask") or, in a subclass, with uniform values, in the manner of
// the layer blend modes. Subclasses give the fragment source; the vertex
// shader is the engine's standard position-texture-colour one, so every
// output is multiplied by the vertex colour (colour and opacity). The draw
// goes to the renderer as one custom draw with an optional blend equation
// (add, subtract, reverse subtract) that is put back to add afterwards.
// The mask texture is retained. Programs are shared between sprites of the
// same fragment source (a process-wide list that keeps them retained; after
// a context loss GLProgram::reloadAll rebuilds them). Main (GL) thread only.
#pragma once

#include "framework/nodes/RVSprite.h"

namespace stage {
class GLProgram;
class Renderer;
class Texture2D;
}  // namespace stage

class RVSpriteShader : public RVSprite {
public:
    ~RVSpriteShader() override;

    // The sprite's initialisation, then the shader program: the standard
    // vertex shader and getShader_frag(), the uniform locations, then
    // onInitShaderEnded(). False when the program does not compile or link
    // (logged by the engine).
    bool initWithTexture(stage::Texture2D* texture) override;
    bool initWithTexture(stage::Texture2D* texture, const stage::Rect& rect) override;
    bool initWithTexture(stage::Texture2D* texture, const stage::Rect& rect, bool rotated) override;

    void draw(stage::Renderer* renderer, const stage::AffineTransform& transform) override;

    // Own operations (slot order).
    /// The fragment shader source (a string constant that lives as long as the program).
    virtual const char* getShader_frag() = 0;
    /// Sets the subclass's own uniforms during the draw, with the program in use.
    virtual void onDrawBindParameters() {}
    /// Runs once the program is in place (look up uniform locations here).
    virtual void onInitShaderEnded() {}

    /// Retains the new mask (may be null) and releases the old one. Without a
    /// mask, shaders that sample it read whatever texture unit 1 holds.
    void setMaskTexture(stage::Texture2D* texture);
    stage::Texture2D* getMaskTexture() const { return maskTexture; }

    /// Blend equation modes: 0 add (the engine's current equation is left
    /// as it is), 1 subtract, 2 reverse subtract.
    void setGL_FUNC_ADD() { blendEquationMode = 0; }
    void setGL_FUNC_SUBTRACT() { blendEquationMode = 1; }
    void setGL_FUNC_REVERSE_SUBTRACT() { blendEquationMode = 2; }
    int getBlendEquationMode() const { return blendEquationMode; }

protected:
    RVSpriteShader() = default;

    int blendEquationMode = 0;
    stage::Texture2D* maskTexture = nullptr;  // retained
    int textureUniformLocation = -1;
    int maskUniformLocation = -1;

private:
    bool initShader();
};

/// The GLSL helpers shared by the HSL sources (platform default precision):
/// RGBToHSL and HSLToRGB on vec3 values in 0..1 (hue, saturation,
/// lightness), and HueToRGB.
#define RVSHADER_HSL_FUNCTIONS                                                          \
    "vec3 RGBToHSL(vec3 color) {\n"                                                     \
    "    vec3 hsl = vec3(0.0);\n"                                                       \
    "    float fmin = min(min(color.r, color.g), color.b);\n"                           \
    "    float fmax = max(max(color.r, color.g), color.b);\n"                           \
    "    float delta = fmax - fmin;\n"                                                  \
    "    hsl.z = (fmax + fmin) / 2.0;\n"                                                \
    "    if (delta != 0.0) {\n"                                                         \
    "        if (hsl.z < 0.5) hsl.y = delta / (fmax + fmin);\n"                         \
    "        else hsl.y = delta / (2.0 - fmax - fmin);\n"                               \
    "        float deltaR = (((fmax - color.r) / 6.0) + (delta / 2.0)) / delta;\n"      \
    "        float deltaG = (((fmax - color.g) / 6.0) + (delta / 2.0)) / delta;\n"      \
    "        float deltaB = (((fmax - color.b) / 6.0) + (delta / 2.0)) / delta;\n"      \
    "        if (color.r == fmax) hsl.x = deltaB - deltaG;\n"                           \
    "        else if (color.g == fmax) hsl.x = (1.0 / 3.0) + deltaR - deltaB;\n"        \
    "        else hsl.x = (2.0 / 3.0) + deltaG - deltaR;\n"                             \
    "        if (hsl.x < 0.0) hsl.x += 1.0;\n"                                          \
    "        else if (hsl.x > 1.0) hsl.x -= 1.0;\n"                                     \
    "    }\n"                                                                           \
    "    return hsl;\n"                                                                 \
    "}\n"                                                                               \
    "float HueToRGB(float f1, float f2, float hue) {\n"                                 \
    "    if (hue < 0.0) hue += 1.0;\n"                                                  \
    "    else if (hue > 1.0) hue -= 1.0;\n"                                             \
    "    if ((6.0 * hue) < 1.0) return f1 + (f2 - f1) * 6.0 * hue;\n"                   \
    "    if ((2.0 * hue) < 1.0) return f2;\n"                                           \
    "    if ((3.0 * hue) < 2.0) return f1 + (f2 - f1) * ((2.0 / 3.0) - hue) * 6.0;\n"   \
    "    return f1;\n"                                                                  \
    "}\n"                                                                               \
    "vec3 HSLToRGB(vec3 hsl) {\n"                                                       \
    "    if (hsl.y == 0.0) return vec3(hsl.z);\n"                                       \
    "    float f2;\n"                                                                   \
    "    if (hsl.z < 0.5) f2 = hsl.z * (1.0 + hsl.y);\n"                                \
    "    else f2 = (hsl.z + hsl.y) - (hsl.y * hsl.z);\n"                                \
    "    float f1 = 2.0 * hsl.z - f2;\n"                                                \
    "    return vec3(HueToRGB(f1, f2, hsl.x + (1.0 / 3.0)), HueToRGB(f1, f2, hsl.x),\n" \
    "                HueToRGB(f1, f2, hsl.x - (1.0 / 3.0)));\n"                         \
    "}\n"

/// The declarations every mask source starts with (after its precision line).
#define RVSHADER_MASK_DECLARATIONS    \
    "varying vec4 v_fragmentColor;\n" \
    "varying vec2 v_texCoord;\n"      \
    "uniform sampler2D u_texture;\n"  \
    "uniform sampler2D u_mask;\n"

// The fragment source of the four modes that mix the hue, saturation and
// lightness of the texel (baseHSL) and of the mask (blendHSL): `combine` is
// the GLSL vec3 of the result's HSL. Under a transparent mask, or on a
// transparent texel, the tinted texel shows unchanged.
// clang-format off
#define RVSHADER_HSL_MODE_FRAG(combine)                                       \
    RVSHADER_MASK_DECLARATIONS                                                 \
    RVSHADER_HSL_FUNCTIONS                                                     \
    "void main() {\n"                                                          \
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"                      \
    "    vec4 blend = texture2D(u_mask, v_texCoord);\n"                        \
    "    if (blend.a == 0.0 || base.a == 0.0) {\n"                             \
    "        gl_FragColor = v_fragmentColor * base;\n"                         \
    "        return;\n"                                                        \
    "    }\n"                                                                  \
    "    vec3 baseHSL = RGBToHSL(base.rgb);\n"                                 \
    "    vec3 blendHSL = RGBToHSL(blend.rgb);\n"                               \
    "    gl_FragColor = v_fragmentColor * vec4(HSLToRGB(" combine "), base.a);\n" \
    "}\n"
// clang-format on
