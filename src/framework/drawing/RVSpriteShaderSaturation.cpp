/*
 * Supplies the fragment expression that keeps the base's hue and lightness and takes the
 * saturation from the blend colour, and builds autoreleased sprites whose init result, from a file
 * or a texture, is handed to makeAutoreleased.
 */
#include "framework/drawing/RVSpriteShaderSaturation.h"

#include "stage/base/Create.h"

const char* const rvshader_sprite_saturation_frag =
    RVSHADER_HSL_MODE_FRAG("vec3(baseHSL.x, blendHSL.y, baseHSL.z)");

RVSpriteShaderSaturation* RVSpriteShaderSaturation::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteShaderSaturation(), [&](RVSpriteShaderSaturation* sprite) {
        return sprite->initWithFile(file);
    });
}

RVSpriteShaderSaturation* RVSpriteShaderSaturation::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(new RVSpriteShaderSaturation(), [&](RVSpriteShaderSaturation* sprite) {
        return sprite->initWithTexture(texture);
    });
}
