// Fades the target to fully opaque (255) over a duration, from its opacity when
// the action starts. Its reverse is a FadeOut of the same duration.
// Main thread only.
#pragma once

#include "stage/actions/FadeTo.h"

namespace stage {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeIn() = default;
};

}  // namespace stage
