/*
 * Builds, multiplies and compares 4x4 matrices stored by column, with row r of column c at m[c * 4
 * + r], so a 2D translation sits in m[12] and m[13].
 */
#include "stage/render/Mat4.h"

#include "stage/base/Geometry.h"

namespace stage {

const Mat4 Mat4::IDENTITY{};

// Maps the box to -1..1 on each axis. With left 0 and right 800, m[0] is 0.0025 and m[12] is -1,
// so x = 800 gives 1. Opposite bounds must differ, or the divisions are by zero.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r.m[0] = 2 / (right - left);
    r.m[5] = 2 / (top - bottom);
    r.m[10] = -2 / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

// The right-hand matrix applies first: a * b moves a point by b, then by a.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

void Mat4::transformPoint(float x, float y, float z, float* outX, float* outY) const {
    *outX = m[0] * x + m[4] * y + m[8] * z + m[12];
    *outY = m[1] * x + m[5] * y + m[9] * z + m[13];
}

bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) return false;
    }
    return true;
}

}  // namespace stage
