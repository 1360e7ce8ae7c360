#include "framework/drawing/RVSpriteShaderColor.h"

// clang-format off
const char* const rvshader_sprite_color_frag =
    RVSHADER_MASK_DECLARATIONS
    RVSHADER_HSL_FUNCTIONS
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec4 blend = texture2D(u_mask, v_texCoord);\n"
    "    if (blend.a == 0.0 || base.a == 0.0) {\n"
    "        gl_FragColor = v_fragmentColor * base;\n"
    "        return;\n"
    "    }\n"
    "    vec3 baseHSL = RGBToHSL(base.rgb);\n"
    "    vec3 blendHSL = RGBToHSL(blend.rgb);\n"
    "    gl_FragColor = v_fragmentColor * vec4(HSLToRGB(vec3(blendHSL.x, blendHSL.y, baseHSL.z)), base.a);\n"
    "}\n";
// clang-format on

RVSpriteShaderColor* RVSpriteShaderColor::create(const std::string& file) {
    auto* sprite = new RVSpriteShaderColor();
    return finishCreate(sprite, sprite->initWithFile(file));
}

RVSpriteShaderColor* RVSpriteShaderColor::createWithTexture(stage::Texture2D* texture) {
    auto* sprite = new RVSpriteShaderColor();
    return finishCreate(sprite, sprite->initWithTexture(texture));
}
