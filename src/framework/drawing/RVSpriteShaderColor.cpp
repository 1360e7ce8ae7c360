/*
 * Supplies the combine expression for the shared HSL shader, and two factories.
 */
#include "framework/drawing/RVSpriteShaderColor.h"

#include "stage/base/Create.h"

// A pure red mask (HSL 0, 1, 0.5) over a grey 0.25 texel gives HSL 0, 1, 0.25, which is RGB 0.5,
// 0, 0.
const char* const rvshader_sprite_color_frag =
    RVSHADER_HSL_MODE_FRAG("vec3(blendHSL.x, blendHSL.y, baseHSL.z)");

RVSpriteShaderColor* RVSpriteShaderColor::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteShaderColor(),
                                   [&](RVSpriteShaderColor* sprite) { return sprite->initWithFile(file); });
}

RVSpriteShaderColor* RVSpriteShaderColor::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(new RVSpriteShaderColor(), [&](RVSpriteShaderColor* sprite) {
        return sprite->initWithTexture(texture);
    });
}
