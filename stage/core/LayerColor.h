// A layer filled with one colour: the node's colour and opacity, over its
// content size. This class holds the fill's state; drawing it belongs to the
// renderer side (draw()). Main thread only.
#pragma once

#include "stage/base/Color.h"
#include "stage/core/Layer.h"

namespace stage {

class LayerColor : public Layer {
public:
    /// Transparent black over the design area.
    static LayerColor* create();
    /// The colour over the design area.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    /// Colour (alpha becomes the opacity) and content size.
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    /// One untextured quad over the content size, colour premultiplied by
    /// the opacity, blended (one, one-minus-source-alpha).
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
};

}  // namespace stage
