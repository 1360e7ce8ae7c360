/*
 * Draws a quad whose four corner colours come from a start and an end colour blended along a
 * direction vector. The colours are worked out again on each draw, so the setters only store
 * values and need no refresh call. The base layer supplies the size and the node opacity.
 */
#include "stage/nodes/LayerGradient.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/render/Renderer.h"

namespace stage {

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Point(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Point& vector) {
    return makeAutoreleased(new LayerGradient(), [&](LayerGradient* gradient) {
        return gradient->initWithColor(start, end, vector);
    });
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Point& vector) {
    Size size = Director::getInstance()->getWinSize();
    // The base layer is set up with alpha 255; the start alpha goes to startOpacity_ instead, and
    // cornerColor multiplies it by the node opacity.
    if (!LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255), size.width, size.height))
        return false;
    startColor_ = Color3B(start.r, start.g, start.b);
    endColor_ = Color3B(end.r, end.g, end.b);
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    vector_ = vector;
    return true;
}

Color4B LayerGradient::cornerColor(int corner) const {
    // Corners of the unit square centred on the origin, projected onto the
    // direction: the smallest projection is the start, the largest the end.
    static const Point kCorners[4] = {Point(-0.5f, -0.5f), Point(0.5f, -0.5f), Point(-0.5f, 0.5f),
                                      Point(0.5f, 0.5f)};
    float t = 0;
    float length = vector_.length();
    if (length > 0) {
        Point u = vector_ / length;
        float lowest = 0, highest = 0;
        for (const Point& c : kCorners) {
            lowest = std::min(lowest, c.dot(u));
            highest = std::max(highest, c.dot(u));
        }
        // With vector (0, -1) the bottom corners project to 0.5 and the top ones to -0.5, giving t
        // = 1 below and t = 0 above. With (1, 1) the bottom-left is 0, the top-right 1 and the
        // other two 0.5.
        t = highest > lowest ? (kCorners[corner].dot(u) - lowest) / (highest - lowest) : 0;
    }
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    // Opacities 255 to 0 at t = 0.5 with node opacity 128 give alpha 127.5 * 128 / 255 = 64; a red
    // of 200 at both ends is then stored as 200 * 64 / 255, rounded to 50.
    float alpha = mix(startOpacity_, endOpacity_) * (static_cast<float>(opacity_) / 255.f);
    float r = mix(startColor_.r, endColor_.r) * alpha / 255.f;
    float g = mix(startColor_.g, endColor_.g) * alpha / 255.f;
    float b = mix(startColor_.b, endColor_.b) * alpha / 255.f;
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return Color4B(byte(r), byte(g), byte(b), byte(alpha));
}

void LayerGradient::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    V3F_C4B_T2F_Quad quad;
    const Point corners[4] = {Point(0, 0), Point(contentSize_.width, 0), Point(0, contentSize_.height),
                              Point(contentSize_.width, contentSize_.height)};
    // Same corner order as the positions above and as cornerColor's index; a change to one needs
    // the same change in the others.
    V3F_C4B_T2F* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        Point p = transform.apply(corners[i]);
        vertices[i]->vertices = {p.x, p.y, 0};
        vertices[i]->colors = cornerColor(i);
    }
    // The blend must be the premultiplied one because cornerColor has already multiplied the
    // colour by alpha.
    renderer->drawQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace stage
