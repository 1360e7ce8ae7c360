/*
 * Builds frame lists and adds up their timing. Every way of making an animation goes through the
 * first create(), which replaces an unusable delay with 0. clone() and reversed() then copy the
 * restore flag themselves, because no create() takes it.
 */
#include "stage/actions/Animation.h"

#include <cmath>

#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

Animation* Animation::create(float delayPerUnit, unsigned int loops) {
    auto* animation = new Animation();
    if (!std::isfinite(delayPerUnit) || delayPerUnit < 0) {
        log(kLogWarn, "Animation", "delay per unit %f is not a time; using 0",
            static_cast<double>(delayPerUnit));
        delayPerUnit = 0;
    }
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return makeAutoreleased(animation);
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    Animation* animation = create(delayPerUnit, loops);
    animation->frames_ = frames;
    return animation;
}

Animation* Animation::createWithFrames(const Vector<Ref*>& frames, float delayPerUnit, unsigned int loops) {
    Animation* animation = create(delayPerUnit, loops);
    for (Ref* frame : frames) animation->addFrame(frame);
    return animation;
}

void Animation::addFrame(Ref* frame, float delayUnits) {
    if (AnimationFrame* animationFrame = AnimationFrame::create(frame, delayUnits))
        frames_.pushBack(animationFrame);
}

// Summed anew on each call, so added frames count at once. Units of 1, 2 and 1 total 4, which at
// 0.5 seconds per unit makes a loop of 2 seconds.
float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const AnimationFrame* frame : frames_) total += frame->getDelayUnits();
    return total;
}

Animation* Animation::clone() const {
    Animation* copy = create(frames_, delayPerUnit_, loops_);
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

Animation* Animation::reversed() const {
    Vector<AnimationFrame*> frames;
    // The test comes before the decrement: with 3 frames i runs 2, 1, 0, and an empty list makes
    // no pass.
    for (size_t i = frames_.size(); i-- > 0;) frames.pushBack(frames_.at(i));
    Animation* copy = create(frames, delayPerUnit_, loops_);
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace stage
