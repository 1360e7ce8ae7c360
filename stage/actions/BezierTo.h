// Moves the target along a cubic Bezier curve over a duration, from where it
// is when the action starts through two control points to an end point, all
// three in the parent's space. Main thread only.
#pragma once

#include "stage/actions/BezierBy.h"

namespace stage {

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;
    /// No reverse: the start is known only once the action runs.
    BezierBy* reverse() const override;

private:
    BezierTo() = default;
};

}  // namespace stage
