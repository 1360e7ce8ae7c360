/*
 * Runs absolute points through the relative curve of BezierBy by rebasing them when the action
 * starts.
 */
#include "stage/actions/BezierTo.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Node.h"

namespace stage {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration, config);
    return makeAutoreleased(action);
}

void BezierTo::startWithTarget(Node* target) {
    // Must come first, because it sets the start_ subtracted below.
    BezierBy::startWithTarget(target);
    // config_ stays absolute, so a restart rebases from the given points again: from (10, 0), an
    // end of (50, 20) becomes (40, 20).
    relative_.controlPoint1 = config_.controlPoint1 - start_;
    relative_.controlPoint2 = config_.controlPoint2 - start_;
    relative_.endPosition = config_.endPosition - start_;
}

void BezierTo::update(float t) {
    if (t == 1) {
        // Land on the absolute end, free of the rounding of start + (end - start).
        if (Node* target = getTarget()) target->setPosition(config_.endPosition);
        return;
    }
    BezierBy::update(t);
}

BezierTo* BezierTo::clone() const { return create(getDuration(), config_); }

BezierBy* BezierTo::reverse() const {
    log(kLogDebug, "Action", "reverse: a Bezier move to a point has no reverse");
    return nullptr;
}

}  // namespace stage
