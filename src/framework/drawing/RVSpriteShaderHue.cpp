/*
 * Builds the fragment source from the shared HSL mode, taking only x from the mask and the rest
 * from the texel, with two factories for autoreleased sprites.
 */
#include "framework/drawing/RVSpriteShaderHue.h"

const char* const rvshader_sprite_hue_frag = RVSHADER_HSL_MODE_FRAG("vec3(blendHSL.x, baseHSL.y, baseHSL.z)");

RVSpriteShaderHue* RVSpriteShaderHue::create(const std::string& file) {
    auto* sprite = new RVSpriteShaderHue();
    return finishCreate(sprite, sprite->initWithFile(file));
}

RVSpriteShaderHue* RVSpriteShaderHue::createWithTexture(stage::Texture2D* texture) {
    auto* sprite = new RVSpriteShaderHue();
    return finishCreate(sprite, sprite->initWithTexture(texture));
}
