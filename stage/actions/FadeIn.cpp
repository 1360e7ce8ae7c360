/*
 * Supplies the end opacity of 255 and the matching reverse; starting and updating the fade are
 * left to the inherited FadeTo methods.
 */
#include "stage/actions/FadeIn.h"

#include "stage/actions/FadeOut.h"

namespace stage {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

}  // namespace stage
