// Multiplies the target's scale by a factor (uniform, or per axis) over a
// duration. Reversible (the inverse factor; a zero factor has no reverse).
// Main thread only.
#pragma once

#include "stage/actions/ScaleTo.h"

namespace stage {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    ScaleBy() = default;
    float factorX_ = 1;
    float factorY_ = 1;
};

}  // namespace stage
