// Touch targets for small hands: a control whose picture is smaller than a
// child's fingertip gets a touch rectangle of the minimum size, centred on
// its picture, while the picture stays as it is. The minimum is in the units
// of the control's parent (the layout's units, 768 across a tablet), so a
// control keeps the same share of the screen at every size. Where controls
// sit closer together than the minimum, callers pass their spacing for that
// direction so that neighbouring rectangles never overlap. Main thread.
#pragma once

#include "stage/base/Geometry.h"

class RVBase;

namespace RVTouchSize {

/// About 9 mm of a tablet's screen: the smallest target a child hits reliably.
constexpr float kMinimum = 88;

/// Gives `control` a touch rectangle at least `minimum` wide and high in its
/// parent's units (its own scale taken into account), centred on its
/// content; a side already that long stays as it is. Returns the size of the
/// touch area in the parent's units.
stage::Size ensureMinimum(RVBase* control, stage::Size minimum = stage::Size(kMinimum, kMinimum));

}  // namespace RVTouchSize
