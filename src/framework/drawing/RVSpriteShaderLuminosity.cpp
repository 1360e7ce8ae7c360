/*
 * Fills the shared HSL shader with a lightness-only swap and wraps creation in two factories.
 */
#include "framework/drawing/RVSpriteShaderLuminosity.h"

#include "stage/base/Create.h"

// Pure red (HSL 0, 1, 0.5) under a grey 0.25 mask becomes RGB 0.5, 0, 0; an opaque white mask
// gives white, a black one black.
const char* const rvshader_sprite_luminosity_frag =
    RVSHADER_HSL_MODE_FRAG("vec3(baseHSL.x, baseHSL.y, blendHSL.z)");

RVSpriteShaderLuminosity* RVSpriteShaderLuminosity::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteShaderLuminosity(), [&](RVSpriteShaderLuminosity* sprite) {
        return sprite->initWithFile(file);
    });
}

RVSpriteShaderLuminosity* RVSpriteShaderLuminosity::createWithTexture(stage::Texture2D* texture) {
    return stage::makeAutoreleased(new RVSpriteShaderLuminosity(), [&](RVSpriteShaderLuminosity* sprite) {
        return sprite->initWithTexture(texture);
    });
}
