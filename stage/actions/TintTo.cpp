/*
 * Captures the target's colour at start and recomputes every channel from that fixed start on each
 * update, so rounding errors do not build up from frame to frame.
 */
#include "stage/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

namespace {

// At t == 1 the end value is returned exactly. The clamp matters when an ease overshoots: from 200
// to 250 at t = 1.2 gives 260, stored as 255.
uint8_t channel(uint8_t from, uint8_t to, float t) {
    const float value = t == 1 ? to : std::round(from + (to - from) * t);
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->end_ = color;
    return makeAutoreleased(action);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    target->setColor(
        Color3B(channel(start_.r, end_.r, t), channel(start_.g, end_.g, t), channel(start_.b, end_.b, t)));
}

TintTo* TintTo::clone() const { return create(getDuration(), end_); }

}  // namespace stage
