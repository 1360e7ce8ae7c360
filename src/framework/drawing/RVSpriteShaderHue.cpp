/*
 * Fills the shared HSL shader with a hue-only swap and wraps creation in two factories.
 */
#include "framework/drawing/RVSpriteShaderHue.h"

#include "stage/base/Create.h"

// A grey texel has saturation 0 and stays as it is; a grey mask has hue 0, so it turns pure green
// into pure red.
const char* const rvshader_sprite_hue_frag = RVSHADER_HSL_MODE_FRAG("vec3(blendHSL.x, baseHSL.y, baseHSL.z)");

RVSpriteShaderHue* RVSpriteShaderHue::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteShaderHue(),
                                   [&](RVSpriteShaderHue* sprite) { return sprite->initWithFile(file); });
}

RVSpriteShaderHue* RVSpriteShaderHue::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(
        new RVSpriteShaderHue(), [&](RVSpriteShaderHue* sprite) { return sprite->initWithTexture(texture); });
}
