// RVSpriteTile: a framework sprite whose picture repeats across a texture
// rectangle larger than the picture (a pattern filling a strip or a floor).
// Repeating needs a picture of power-of-two sizes on GLES 2; any other
// picture is drawn stretched to the edge once (clamped) and logged. Factories
// return autoreleased sprites. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVSprite.h"

class RVSpriteTile : public RVSprite {
public:
    /// `rect` in texture points, from the picture's top-left corner; null
    /// when the picture does not load.
    static RVSpriteTile* create(const std::string& file, const stage::Rect& rect);

protected:
    RVSpriteTile() = default;
    bool initTile(const std::string& file, const stage::Rect& rect);
};
