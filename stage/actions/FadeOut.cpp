/*
 * Fixes the end value of FadeTo at 0; reversing it gives a fade to 255, not to the opacity the
 * node had before.
 */
#include "stage/actions/FadeOut.h"

#include "stage/actions/FadeIn.h"
#include "stage/base/Create.h"

namespace stage {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    return makeAutoreleased(action);
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

}  // namespace stage
