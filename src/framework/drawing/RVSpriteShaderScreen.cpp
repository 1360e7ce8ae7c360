/*
 * Multiplies texture, mask and vertex colour channel by channel: a texel of 0.8 under a mask of
 * 0.5 with a white vertex colour gives 0.4. Both samplers read at the same coordinates, so the
 * mask lines up with the texture's own coordinate space.
 */
#include "framework/drawing/RVSpriteShaderScreen.h"

#include "stage/base/Create.h"

// clang-format off
const char* const rvshader_sprite_screen_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    RVSHADER_MASK_DECLARATIONS
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec4 blend = texture2D(u_mask, v_texCoord);\n"
    "    gl_FragColor = base * blend * v_fragmentColor;\n"
    "}\n";
// clang-format on

RVSpriteShaderScreen* RVSpriteShaderScreen::create(const std::string& file) {
    // The lambda's result decides between the sprite and null.
    return stage::makeAutoreleased(new RVSpriteShaderScreen(),
                                   [&](RVSpriteShaderScreen* sprite) { return sprite->initWithFile(file); });
}

RVSpriteShaderScreen* RVSpriteShaderScreen::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(new RVSpriteShaderScreen(), [&](RVSpriteShaderScreen* sprite) {
        return sprite->initWithTexture(texture);
    });
}
