/*
 * Turns the progress of an interval action into frame changes on the target. startWithTarget()
 * works out where in a loop each frame begins and remembers the frame on show. update() maps
 * progress to a frame index, and stop() may put the remembered frame back before letting go of the
 * display.
 */
#include "stage/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "stage/actions/FrameDisplay.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Node.h"

namespace stage {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log(kLogWarn, "Animate", "no animation to play");
        return nullptr;
    }
    auto* animate = new Animate();
    animate->animation_ = animation;
    animate->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    return makeAutoreleased(animate);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The animation may have been changed since this action was made.
    setDuration(animation_->getDuration() * static_cast<float>(animation_->getLoops()));
    const float totalUnits = animation_->getTotalDelayUnits();
    frameStarts_.clear();
    float units = 0;
    for (const AnimationFrame* frame : animation_->getFrames()) {
        // Delays of 1, 2 and 1 units give starts of 0, 0.25 and 0.75. When all delays are zero
        // every start is 0, which avoids a division by zero.
        frameStarts_.push_back(totalUnits > 0 ? units / totalUnits : 0);
        units += frame->getDelayUnits();
    }
    shownFrame_ = -1;
    reachedEnd_ = false;
    display_ = dynamic_cast<FrameDisplay*>(target);
    if (!display_) {
        log(kLogWarn, "Animate", "the target cannot show frames; nothing is animated");
        originalFrame_.reset();
        return;
    }
    originalFrame_ = display_->getDisplayFrameObject();
}

void Animate::update(float t) {
    if (!display_ || !getTarget() || frameStarts_.empty()) return;
    long index = static_cast<long>(frameStarts_.size()) - 1;
    if (t < 1) {
        const float loops = static_cast<float>(animation_->getLoops());
        const float scaled = std::max(t, 0.0f) * loops;
        // With 2 loops and t = 0.7, scaled is 1.4 and inLoop 0.4; starts of 0, 0.25 and 0.75 then
        // select index 1.
        const float inLoop = scaled - std::floor(scaled);
        while (index > 0 && frameStarts_[static_cast<size_t>(index)] > inLoop) --index;
    } else {
        reachedEnd_ = true;
    }
    // Comes after reachedEnd_ is set, so the end is recorded even when the last frame is already
    // showing.
    if (index == shownFrame_) return;
    shownFrame_ = index;
    display_->setDisplayFrameObject(animation_->getFrames().at(static_cast<size_t>(index))->getFrame());
}

void Animate::stop() {
    if (display_ && getTarget() && reachedEnd_ && originalFrame_ && animation_->getRestoreOriginalFrame()) {
        display_->setDisplayFrameObject(originalFrame_.get());
    }
    display_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

// The copy plays its own Animation, so later changes to this one's loop count do not reach it.
Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const { return create(animation_->reversed()); }

}  // namespace stage
