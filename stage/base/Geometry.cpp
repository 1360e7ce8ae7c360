/*
 * Computes on points, rectangles and affine transforms. Each method is const and returns a new
 * value, so a caller must use the result. The transform builders chain: translate, rotate and
 * scale put the new step before the existing ones, in local coordinates, while concat puts the
 * other transform after.
 */
#include "stage/base/Geometry.h"

#include <algorithm>

namespace stage {

const Point Point::ZERO(0, 0);
const Point Point::ANCHOR_MIDDLE(0.5f, 0.5f);
const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);
const AffineTransform AffineTransform::IDENTITY;

Point Point::normalized() const {
    float len = length();
    // A zero vector has no direction and would divide by zero.
    if (len == 0) return {1, 0};
    return {x / len, y / len};
}

Point Point::rotateByAngle(const Point& pivot, float radians) const {
    // Rotation works about the origin, so the pivot is subtracted first and added back last: (2,
    // 1) about (1, 1) by a quarter turn goes through (1, 0) and (0, 1) to (1, 2).
    Point r = *this - pivot;
    float cosa = std::cos(radians);
    float sina = std::sin(radians);
    return pivot + Point(r.x * cosa - r.y * sina, r.x * sina + r.y * cosa);
}

bool Rect::containsPoint(const Point& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Tests for a gap on either axis; strict comparisons make touching edges count as overlap.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle still counts as a position: ZERO united with (10, 10, 5, 5) gives (0, 0,
    // 15, 15).
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::translate(float x, float y) const {
    AffineTransform t = *this;
    // The offset passes through the existing matrix: after a scale by 2, translate(3, 0) adds 6 to
    // tx.
    t.tx += a * x + c * y;
    t.ty += b * x + d * y;
    return t;
}

AffineTransform AffineTransform::rotate(float radians) const {
    float s = std::sin(radians);
    float co = std::cos(radians);
    return make(a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty);
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return make(a * sx, b * sx, c * sy, d * sy, tx, ty);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return make(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as scale(0, 1), has no inverse, and the caller
    // gets the identity with no error signal.
    if (det == 0) return IDENTITY;
    float inv = 1.0f / det;
    return make(inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty));
}

Point AffineTransform::apply(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed because rotation can make any of them the extreme one: a unit
    // square turned 45 degrees becomes about 1.414 wide.
    Point corners[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace stage
