/*
 * Combines texture and mask channel by channel in one formula: 0.5 with 0.5 gives 1 - 0.5 * 0.5 =
 * 0.75, and a black mask leaves the texel unchanged. The mask's alpha is not read, so its colour
 * counts even where it is transparent.
 */
#include "framework/drawing/RVSpriteShaderMultiply.h"

#include "stage/base/Create.h"

// clang-format off
const char* const rvshader_sprite_multiply_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    RVSHADER_MASK_DECLARATIONS
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec4 blend = texture2D(u_mask, v_texCoord);\n"
    "    gl_FragColor = vec4(1.0 - (1.0 - base.rgb) * (1.0 - blend.rgb), base.a) * v_fragmentColor;\n"
    "}\n";
// clang-format on

RVSpriteShaderMultiply* RVSpriteShaderMultiply::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteShaderMultiply(), [&](RVSpriteShaderMultiply* sprite) {
        return sprite->initWithFile(file);
    });
}

// No mask is set here; the caller adds one with setMaskTexture before drawing.
RVSpriteShaderMultiply* RVSpriteShaderMultiply::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(new RVSpriteShaderMultiply(), [&](RVSpriteShaderMultiply* sprite) {
        return sprite->initWithTexture(texture);
    });
}
