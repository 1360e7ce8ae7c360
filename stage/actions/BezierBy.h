// Moves the target along a cubic Bezier curve over a duration. The two
// control points and the end point are relative to the position where the
// action starts. Reversible (the same curve travelled backwards).
// Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"
#include "stage/base/Geometry.h"

namespace stage {

struct BezierConfig {
    Point controlPoint1;
    Point controlPoint2;
    Point endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierBy() = default;
    void initWithDuration(float duration, const BezierConfig& config);

    BezierConfig config_;    // as given
    BezierConfig relative_;  // relative to start_ while running
    Point start_;
};

}  // namespace stage
