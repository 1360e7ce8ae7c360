#include "stage/actions/BezierBy.h"

#include "stage/base/Create.h"
#include "stage/core/Node.h"

namespace stage {

namespace {

// The curve from 0 through the controls to the end; exactly `end` at t = 1.
float cubic(float c1, float c2, float end, float t) {
    const float u = 1 - t;
    return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration, config);
    return makeAutoreleased(action);
}

void BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    config_ = config;
    relative_ = config;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    const BezierConfig& c = relative_;
    target->setPosition(start_ + Point(cubic(c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                                       cubic(c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t)));
}

BezierBy* BezierBy::clone() const { return create(getDuration(), config_); }

BezierBy* BezierBy::reverse() const {
    // Seen from the end point, the curve back runs through the controls in
    // the opposite order to the start.
    BezierConfig back;
    back.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    back.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    back.endPosition = -config_.endPosition;
    return create(getDuration(), back);
}

}  // namespace stage
