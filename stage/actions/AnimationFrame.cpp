/*
 * Makes frame entries whose values are checked once, at creation, so a finished entry has a frame
 * object and a finite, non-negative delay.
 */
#include "stage/actions/AnimationFrame.h"

#include <cmath>

#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

AnimationFrame* AnimationFrame::create(Ref* frame, float delayUnits) {
    if (!frame) {
        log(kLogWarn, "Animation", "frame: no frame object; frame not made");
        return nullptr;
    }
    // Zero is accepted. NaN needs the isfinite test, since NaN < 0 is false.
    if (!std::isfinite(delayUnits) || delayUnits < 0) {
        log(kLogWarn, "Animation", "frame: delay units %f are not a time; using 1",
            static_cast<double>(delayUnits));
        delayUnits = 1;
    }
    auto* animationFrame = new AnimationFrame();
    animationFrame->frame_ = frame;
    animationFrame->delayUnits_ = delayUnits;
    return makeAutoreleased(animationFrame);
}

AnimationFrame* AnimationFrame::clone() const { return create(frame_.get(), delayUnits_); }

}  // namespace stage
