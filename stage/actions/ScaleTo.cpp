/*
 * Interpolates the two scale axes separately, from the values read in startWithTarget() to the end
 * values. ScaleBy shares update() and replaces the end values after calling this
 * startWithTarget().
 */
#include "stage/actions/ScaleTo.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return makeAutoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // From 1 to 3, t = 0.5 gives 2; progress above 1 goes past the end scale.
    target->setScaleX(lerp(startX_, endX_, t));
    target->setScaleY(lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), endX_, endY_); }

}  // namespace stage
