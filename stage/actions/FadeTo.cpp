/*
 * Interpolates a node's opacity between the value read in startWithTarget() and a fixed end value,
 * so an action started again fades from the opacity of that moment.
 */
#include "stage/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    return makeAutoreleased(action);
}

void FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    end_ = opacity;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // From 255 to 0, t = 0.5 gives 127.5, rounded to 128. The clamp must precede the cast, which
    // is undefined outside the range.
    const float value = std::round(lerp(start_, end_, t));
    target->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), end_); }

}  // namespace stage
