// RVSpriteBlendEquation: a framework sprite drawn with a chosen blend
// equation (0 add, 1 subtract, 2 reverse subtract), for darkening or
// lightening what lies under it. The equation is set on the renderer before
// the sprite's quad and always put back to add after it (the change flushes
// the renderer's batch, so the sprite is never batched with its
// neighbours). Main (GL) thread only.
#pragma once

#include "framework/nodes/RVSprite.h"

namespace stage {
class Renderer;
}

class RVSpriteBlendEquation : public RVSprite {
public:
    /// An autoreleased sprite of a picture file; null when it does not load.
    static RVSpriteBlendEquation* create(const char* file);

    void draw(stage::Renderer* renderer, const stage::AffineTransform& transform) override;

    void setGL_FUNC_ADD() { blendEquationMode = 0; }
    void setGL_FUNC_SUBTRACT() { blendEquationMode = 1; }
    void setGL_FUNC_REVERSE_SUBTRACT() { blendEquationMode = 2; }
    int getBlendEquationMode() const { return blendEquationMode; }

    /// Sets subtract for mode 1 and reverse subtract for mode 2 on `renderer`;
    /// other modes leave the current equation as it is. Shared with the
    /// shader sprites.
    static void applyBlendEquationMode(stage::Renderer* renderer, int mode);

protected:
    RVSpriteBlendEquation() = default;

    int blendEquationMode = 0;
};
