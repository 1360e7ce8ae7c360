// GoogleTest matchers and printers for the engine's value types, so that a
// failed comparison prints both values.
#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"

namespace stage {

// These overloads sit in stage, beside the types they print, because GoogleTest finds PrintTo by
// argument-dependent lookup; moved into stage::test they would no longer be found.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << "[" << s.width << " x " << s.height << "]"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{(" << r.origin.x << ", " << r.origin.y << ") " << r.size.width << " x " << r.size.height << "}";
}
// The int() casts make channels print as numbers; a byte-sized channel would otherwise be streamed
// as a character.
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace test {

// Each axis is checked on its own with an inclusive limit, not the straight-line distance: with
// tolerance 1, a point off by (1, 1) matches although it lies about 1.41 away. A NaN coordinate
// fails.
MATCHER_P2(PointNear, expected, tolerance, "") {
    return std::fabs(arg.x - expected.x) <= tolerance && std::fabs(arg.y - expected.y) <= tolerance;
}

MATCHER_P2(SizeNear, expected, tolerance, "") {
    return std::fabs(arg.width - expected.width) <= tolerance &&
           std::fabs(arg.height - expected.height) <= tolerance;
}

// Origin and size each get the full tolerance, so the far edge can drift by twice as much: with
// 0.5, an origin and width both 0.5 too large still match, leaving the right edge 1 off.
MATCHER_P2(RectNear, expected, tolerance, "") {
    return std::fabs(arg.origin.x - expected.origin.x) <= tolerance &&
           std::fabs(arg.origin.y - expected.origin.y) <= tolerance &&
           std::fabs(arg.size.width - expected.size.width) <= tolerance &&
           std::fabs(arg.size.height - expected.size.height) <= tolerance;
}

}  // namespace test
}  // namespace stage
