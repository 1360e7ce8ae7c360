/*
 * Widens a control's touch rectangle around the centre of its content, measuring in the control's
 * own units.
 */
#include "framework/nodes/RVTouchSize.h"

#include <algorithm>
#include <cmath>

#include "framework/nodes/RVBase.h"
#include "stage/core/Node.h"

namespace RVTouchSize {

stage::Size ensureMinimum(RVBase* control, stage::Size minimum) {
    if (!control) return stage::Size(0, 0);
    stage::Node* node = control->nodeInstance();
    const stage::Rect content = control->getContentRectNotTransform();
    // The absolute value handles mirrored nodes, and the floor prevents a division by zero at
    // scale 0.
    const float scaleX = std::max(std::fabs(node->getScaleX()), 1e-4f);
    const float scaleY = std::max(std::fabs(node->getScaleY()), 1e-4f);
    // At scale 0.5 a minimum of 88 needs 176 local units, and 176 * 0.5 returns 88.
    const float width = std::max(content.size.width, minimum.width / scaleX);
    const float height = std::max(content.size.height, minimum.height / scaleY);
    if (width > content.size.width || height > content.size.height) {
        const stage::Point centre(content.getMidX(), content.getMidY());
        control->setCustomizeTouchRect(
            stage::Rect(centre.x - width / 2, centre.y - height / 2, width, height), true);
    }
    return stage::Size(width * scaleX, height * scaleY);
}

}  // namespace RVTouchSize
