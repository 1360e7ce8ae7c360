/*
 * Loads a picture with a texture rectangle and lets its texture wrap when both pixel sides are
 * powers of two.
 */
#include "framework/nodes/RVSpriteTile.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/render/Texture2D.h"

namespace {

// A power of two has one bit set, which n & (n - 1) clears: 8 & 7 is 0, but 12 & 11 is 8.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

RVSpriteTile* RVSpriteTile::create(const std::string& file, const stage::Rect& rect) {
    return stage::makeAutoreleased(new RVSpriteTile(), &RVSpriteTile::initTile, file, rect);
}

bool RVSpriteTile::initTile(const std::string& file, const stage::Rect& rect) {
    if (!initWithFile(file, rect)) return false;
    stage::Texture2D* texture = getTexture();
    stage::Texture2D::TexParams params;
    params.linear = true;
    params.repeat = isPowerOfTwo(texture->getPixelsWide()) && isPowerOfTwo(texture->getPixelsHigh());
    if (!params.repeat) {
        stage::log(stage::kLogWarn, "RVSpriteTile", "%s is %d x %d, not powers of two: it cannot repeat",
                   file.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
    }
    // The setting belongs to the texture, so other sprites drawing the same texture get it too.
    texture->setTexParameters(params);
    return true;
}
