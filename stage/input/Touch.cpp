/*
 * Builds a touch with its previous and start positions equal to the current ones, then shifts
 * current into previous on each move, leaving the start alone.
 */
#include "stage/input/Touch.h"

#include "stage/base/Create.h"

namespace stage {

Touch* Touch::create(int id, const Point& locationInView, const Point& location) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = touch->previousLocation_ = touch->startLocation_ = location;
    touch->locationInView_ = touch->previousLocationInView_ = touch->startLocationInView_ = locationInView;
    return makeAutoreleased(touch);
}

void Touch::moveTo(const Point& locationInView, const Point& location) {
    // Saved before the overwrite below; otherwise previous and current would come out equal.
    previousLocation_ = location_;
    previousLocationInView_ = locationInView_;
    location_ = location;
    locationInView_ = locationInView;
}

}  // namespace stage
