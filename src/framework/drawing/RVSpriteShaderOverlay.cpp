/*
 * Chooses per channel by the texel: below 0.5 it takes low, from 0.5 up high. With a mask of 0.8,
 * a texel of 0.25 gives 2 * 0.25 * 0.8 = 0.4; at 0.5 both formulas equal the mask, so there is no
 * jump. The mask's alpha is not read.
 */
#include "framework/drawing/RVSpriteShaderOverlay.h"

#include "stage/base/Create.h"

// clang-format off
const char* const rvshader_sprite_overlay_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    RVSHADER_MASK_DECLARATIONS
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec4 blend = texture2D(u_mask, v_texCoord);\n"
    "    vec3 low = 2.0 * base.rgb * blend.rgb;\n"
    "    vec3 high = 1.0 - 2.0 * (1.0 - base.rgb) * (1.0 - blend.rgb);\n"
    "    gl_FragColor = vec4(mix(low, high, step(0.5, base.rgb)), base.a) * v_fragmentColor;\n"
    "}\n";
// clang-format on

RVSpriteShaderOverlay* RVSpriteShaderOverlay::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteShaderOverlay(),
                                   [&](RVSpriteShaderOverlay* sprite) { return sprite->initWithFile(file); });
}

// The virtual initWithTexture lands in RVSpriteShader, which sets up the sprite first and the
// program second.
RVSpriteShaderOverlay* RVSpriteShaderOverlay::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(new RVSpriteShaderOverlay(), [&](RVSpriteShaderOverlay* sprite) {
        return sprite->initWithTexture(texture);
    });
}
