/*
 * Fills a layer's content rectangle with one colour. The create functions lead to initWithColor,
 * which splits the colour into the node's colour and opacity; draw joins them again each time, so
 * later changes to colour, opacity or size show at the next draw.
 */
#include "stage/core/LayerColor.h"

#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/render/Renderer.h"

namespace stage {

LayerColor* LayerColor::create() { return makeAutoreleased(new LayerColor(), &LayerColor::init); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeAutoreleased(new LayerColor(), &LayerColor::initWithColor, color, width, height);
}

bool LayerColor::init() {
    Size size = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // This names Layer::init explicitly, since the virtual init of this class calls back into
    // initWithColor. It also sets the window size, so the requested size has to be set afterwards.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    // Colour is stored unmultiplied and scaled here to suit the premultiplied blend: red 200 at
    // opacity 128 gives 200 * 128 / 255 = 100. The product is computed as int, so it does not
    // overflow a byte.
    Color4B c(static_cast<uint8_t>(color_.r * opacity_ / 255),
              static_cast<uint8_t>(color_.g * opacity_ / 255),
              static_cast<uint8_t>(color_.b * opacity_ / 255), opacity_);
    V3F_C4B_T2F_Quad quad;
    const Point corners[4] = {Point(0, 0), Point(contentSize_.width, 0), Point(0, contentSize_.height),
                              Point(contentSize_.width, contentSize_.height)};
    // The order must match corners: bottom-left, bottom-right, top-left, top-right.
    V3F_C4B_T2F* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        Point p = transform.apply(corners[i]);
        vertices[i]->vertices = {p.x, p.y, 0};
        vertices[i]->colors = c;
    }
    renderer->drawQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
}

// Going through setContentSize also recomputes the anchor in points, so the pivot follows the new
// size.
void LayerColor::changeWidth(float width) { setContentSize(Size(width, contentSize_.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(contentSize_.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

}  // namespace stage
