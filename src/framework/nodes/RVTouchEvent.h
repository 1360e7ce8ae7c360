// RVTouchEvent: the record an RVBase node hands to its moving, will-move-to,
// move-ended, touch-ended and touch-cancelled handlers. It is made for one
// event and freed as soon as the handlers return; a handler must not keep the
// pointer. The touch is not retained (the dispatcher holds it while the
// finger is down). Main thread only.
#pragma once

#include <cstdint>

#include "stage/base/Geometry.h"

namespace stage {
class Touch;
}

struct RVTouchEvent {
    /// The touch location in parent space; for will-move-to and moving the node's new position.
    stage::Point position;
    /// Parent-space location minus the parent-space location at touch begin.
    stage::Point offsetFromBegin;
    /// World location minus the world location at touch begin.
    stage::Point worldOffsetFromBegin;
    /// The largest absolute world offset per axis during the touch, this event included.
    stage::Point maxWorldOffset;
    /// World location minus the world location of the previous move.
    stage::Point worldOffsetFromLast;
    /// World location minus the world location where the drag last changed direction.
    stage::Point worldOffsetFromTurn;
    /// Milliseconds since touch begin.
    int64_t duration = 0;
    /// Not retained.
    stage::Touch* touch = nullptr;
};
