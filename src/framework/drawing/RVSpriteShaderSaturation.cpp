#include "framework/drawing/RVSpriteShaderSaturation.h"

const char* const rvshader_sprite_saturation_frag =
    RVSHADER_HSL_MODE_FRAG("vec3(baseHSL.x, blendHSL.y, baseHSL.z)");

RVSpriteShaderSaturation* RVSpriteShaderSaturation::create(const std::string& file) {
    auto* sprite = new RVSpriteShaderSaturation();
    return finishCreate(sprite, sprite->initWithFile(file));
}

RVSpriteShaderSaturation* RVSpriteShaderSaturation::createWithTexture(stage::Texture2D* texture) {
    auto* sprite = new RVSpriteShaderSaturation();
    return finishCreate(sprite, sprite->initWithTexture(texture));
}
