/*
 * Brackets the base sprite's draw with equation changes, so the order in draw matters: set, draw,
 * restore.
 */
#include "framework/drawing/RVSpriteBlendEquation.h"

#include "stage/base/Create.h"
#include "stage/render/Renderer.h"

RVSpriteBlendEquation* RVSpriteBlendEquation::create(const char* file) {
    // A null name returns before anything is allocated.
    if (!file) return nullptr;
    return stage::makeAutoreleased(new RVSpriteBlendEquation(),
                                   [&](RVSpriteBlendEquation* sprite) { return sprite->initWithFile(file); });
}

void RVSpriteBlendEquation::applyBlendEquationMode(stage::Renderer* renderer, int mode) {
    if (mode == 1) renderer->setBlendEquation(stage::BlendEquation::kSubtract);
    if (mode == 2) renderer->setBlendEquation(stage::BlendEquation::kReverseSubtract);
}

void RVSpriteBlendEquation::draw(stage::Renderer* renderer, const stage::AffineTransform& transform) {
    if (!renderer) return;
    applyBlendEquationMode(renderer, blendEquationMode);
    RVSprite::draw(renderer, transform);
    // Unconditional, so mode 0 also ends on add, even though applyBlendEquationMode set nothing
    // for it.
    renderer->setBlendEquation(stage::BlendEquation::kAdd);
}
