// A 4x4 column-major matrix of floats, enough for the orthographic projections
// the renderer hands to shader programs. Plain value; any thread.
#pragma once

namespace stage {

struct AffineTransform;

struct Mat4 {
    /// Column-major: m[column * 4 + row], as glUniformMatrix4fv expects.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Mat4 IDENTITY;

    /// Maps x in [left, right], y in [bottom, top], z in [near, far] to the
    /// unit cube; with the usual (0, w, 0, h) the origin is bottom-left.
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    /// The 2D affine transform lifted into 3D (z untouched).
    static Mat4 fromAffine(const AffineTransform& t);

    /// `this` times `o` (o applied first).
    Mat4 operator*(const Mat4& o) const;
    /// Transforms the point (x, y, z, 1); writes the x and y of the result.
    void transformPoint(float x, float y, float z, float* outX, float* outY) const;
    bool operator==(const Mat4& o) const;
};

}  // namespace stage
