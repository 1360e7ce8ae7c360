// A colour layer whose fill runs from a start colour and opacity to an end
// colour and opacity along a direction vector: the corner the vector points
// away from takes the start colour, the corner it points to the end colour,
// the others what their projection onto the vector gives (colours are
// interpolated across the quad's two triangles). The default vector (0, -1)
// runs from top to bottom. Opacities multiply the node's own opacity.
// Main thread only.
#pragma once

#include "stage/core/LayerColor.h"

namespace stage {

class LayerGradient : public LayerColor {
public:
    /// Top-to-bottom gradient over the design area.
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Point& vector);
    using LayerColor::initWithColor;
    bool initWithColor(const Color4B& start, const Color4B& end, const Point& vector);

    void setStartColor(const Color3B& color) { startColor_ = color; }
    const Color3B& getStartColor() const { return startColor_; }
    void setEndColor(const Color3B& color) { endColor_ = color; }
    const Color3B& getEndColor() const { return endColor_; }
    void setStartOpacity(uint8_t opacity) { startOpacity_ = opacity; }
    uint8_t getStartOpacity() const { return startOpacity_; }
    void setEndOpacity(uint8_t opacity) { endOpacity_ = opacity; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    /// A zero vector draws the start colour everywhere.
    void setVector(const Point& vector) { vector_ = vector; }
    const Point& getVector() const { return vector_; }

    /// The colour at a corner (0 bl, 1 br, 2 tl, 3 tr), premultiplied.
    Color4B cornerColor(int corner) const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    LayerGradient() = default;

private:
    Color3B startColor_ = Color3B::BLACK;
    Color3B endColor_ = Color3B::BLACK;
    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
    Point vector_{0, -1};
};

}  // namespace stage
