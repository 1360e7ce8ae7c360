/*
 * Fixes the end value of FadeTo at 255 and leaves the interpolation to it, so clone() and
 * reverse() need only the duration.
 */
#include "stage/actions/FadeIn.h"

#include "stage/actions/FadeOut.h"
#include "stage/base/Create.h"

namespace stage {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    return makeAutoreleased(action);
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

}  // namespace stage
