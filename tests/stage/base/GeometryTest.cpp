/*
 * Pins down the conventions of the geometry types: which edges count as inside, in which order
 * transforms combine, and what degenerate input gives. Results that pick up rounding are compared
 * within a tolerance.
 */
#include <gtest/gtest.h>

#include "stage/base/Geometry.h"
#include "support/Matchers.h"

namespace stage {
namespace {

using test::PointNear;
using test::RectNear;

TEST(Rect, ContainsIntersectsAndUnion) {
    // Spans x 10 to 40 and y 20 to 60. Both ends are inclusive, so (10, 20) and (40, 60) are
    // inside while 9.9 and 60.1 miss.
    const Rect r(10, 20, 30, 40);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{40, 60}, true}, {{25, 40}, true}, {{9.9f, 30}, false}, {{25, 60.1f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.p));
        EXPECT_EQ(r.containsPoint(c.p), c.inside);
    }
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // touching corner
    EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
    EXPECT_THAT(r.unionWithRect(Rect(0, 0, 5, 5)), RectNear(Rect(0, 0, 40, 60), 1e-5f));
    EXPECT_FLOAT_EQ(r.getMidX(), 25);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60);
}

TEST(AffineTransform, ConcatAppliesLeftFirst) {
    // Scale by 2, then translate by (10, 0): (1, 1) -> (2, 2) -> (12, 2).
    AffineTransform scale = AffineTransform::IDENTITY.scale(2, 2);
    AffineTransform move = AffineTransform::IDENTITY.translate(10, 0);
    EXPECT_THAT(scale.concat(move).apply(Point(1, 1)), PointNear(Point(12, 2), 1e-5f));
    // The reverse order moves first: (1, 1) -> (11, 1) -> (22, 2), so swapped operands cannot pass
    // both checks.
    EXPECT_THAT(move.concat(scale).apply(Point(1, 1)), PointNear(Point(22, 2), 1e-5f));
}

TEST(AffineTransform, InvertUndoesRotationScaleAndTranslation) {
    AffineTransform t = AffineTransform::IDENTITY.translate(5, -3).rotate(0.7f).scale(2, 0.5f);
    const Point points[] = {{0, 0}, {1, 0}, {-7, 3.5f}, {100, 200}};
    for (const Point& p : points) {
        SCOPED_TRACE(testing::PrintToString(p));
        EXPECT_THAT(t.invert().apply(t.apply(p)), PointNear(p, 1e-3f));
    }
    AffineTransform singular = AffineTransform::IDENTITY.scale(0, 1);
    // A zero scale factor makes the determinant 0. No inverse exists, and identity is the agreed
    // answer.
    EXPECT_EQ(singular.invert(), AffineTransform::IDENTITY);
}

TEST(AffineTransform, RectBoundsOfRotatedRect) {
    AffineTransform quarter = AffineTransform::IDENTITY.rotate(degreesToRadians(90));
    // A quarter turn maps (x, y) to (-y, x), so x covers -20 to 0 and y covers 0 to 10.
    EXPECT_THAT(quarter.apply(Rect(0, 0, 10, 20)), RectNear(Rect(-20, 0, 20, 10), 1e-4f));
}

TEST(Point, VectorOperations) {
    EXPECT_FLOAT_EQ(Point(3, 4).length(), 5);
    // The zero vector has no direction; it normalizes to exactly (1, 0), hence the tolerance of 0.
    EXPECT_THAT(Point(0, 0).normalized(), PointNear(Point(1, 0), 0));
    EXPECT_THAT(Point(1, 0).rotateByAngle(Point(0, 0), degreesToRadians(90)), PointNear(Point(0, 1), 1e-5f));
    EXPECT_FLOAT_EQ(Point(1, 0).cross(Point(0, 1)), 1);
}

}  // namespace
}  // namespace stage
