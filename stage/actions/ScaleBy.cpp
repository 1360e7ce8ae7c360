/*
 * Turns factors into end scales when the action starts and leaves the interpolation to ScaleTo.
 */
#include "stage/actions/ScaleBy.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Node.h"

namespace stage {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->factorX_ = factorX;
    action->factorY_ = factorY;
    return makeAutoreleased(action);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base call above must come first, as it reads the start scale. A start of 3 with factor 2
    // ends at 6.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A zero on either axis refuses the whole reverse, which would otherwise divide by zero.
    if (factorX_ == 0 || factorY_ == 0) {
        log(kLogDebug, "Action", "reverse: a scale by 0 cannot be undone");
        return nullptr;
    }
    return create(getDuration(), 1 / factorX_, 1 / factorY_);
}

}  // namespace stage
