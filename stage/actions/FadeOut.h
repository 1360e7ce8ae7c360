// Fades the target to fully transparent (0) over a duration, from its opacity when
// the action starts. Its reverse is a FadeIn of the same duration.
// Main thread only.
#pragma once

#include "stage/actions/FadeTo.h"

namespace stage {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeOut() = default;
};

}  // namespace stage
