#include "framework/drawing/RVSpriteShaderLuminosity.h"

const char* const rvshader_sprite_luminosity_frag =
    RVSHADER_HSL_MODE_FRAG("vec3(baseHSL.x, baseHSL.y, blendHSL.z)");

RVSpriteShaderLuminosity* RVSpriteShaderLuminosity::create(const std::string& file) {
    auto* sprite = new RVSpriteShaderLuminosity();
    return finishCreate(sprite, sprite->initWithFile(file));
}

RVSpriteShaderLuminosity* RVSpriteShaderLuminosity::createWithTexture(stage::Texture2D* texture) {
    auto* sprite = new RVSpriteShaderLuminosity();
    return finishCreate(sprite, sprite->initWithTexture(texture));
}
