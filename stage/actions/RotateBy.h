// Turns the target by an angle in degrees (clockwise positive) over a
// duration. Reversible (the opposite angle). Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"

namespace stage {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    RotateBy() = default;
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace stage
