// Scales the target to a scale (uniform, or per axis) over a duration, from
// its scale when the action starts. Main thread only.
#pragma once

#include "stage/actions/ActionInterval.h"

namespace stage {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo() = default;
    // The end scale; ScaleBy computes it when it starts.
    float endX_ = 1;
    float endY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
};

}  // namespace stage
