#include "framework/drawing/RVSpriteShaderColor.h"

const char* const rvshader_sprite_color_frag =
    RVSHADER_HSL_MODE_FRAG("vec3(blendHSL.x, blendHSL.y, baseHSL.z)");

RVSpriteShaderColor* RVSpriteShaderColor::create(const std::string& file) {
    auto* sprite = new RVSpriteShaderColor();
    return finishCreate(sprite, sprite->initWithFile(file));
}

RVSpriteShaderColor* RVSpriteShaderColor::createWithTexture(stage::Texture2D* texture) {
    auto* sprite = new RVSpriteShaderColor();
    return finishCreate(sprite, sprite->initWithTexture(texture));
}
