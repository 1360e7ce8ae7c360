// One frame of a frame animation: a frame object (retained; in practice a
// sprite frame) shown for a number of delay units. Main thread only.
#pragma once

#include "stage/base/Ref.h"
#include "stage/base/RefPtr.h"

namespace stage {

class AnimationFrame : public Ref {
public:
    /// Null (and logged) when the frame is null.
    static AnimationFrame* create(Ref* frame, float delayUnits);

    Ref* getFrame() const { return frame_.get(); }
    /// How long the frame shows, in units of the animation's delay per unit.
    float getDelayUnits() const { return delayUnits_; }
    AnimationFrame* clone() const;

private:
    AnimationFrame() = default;
    RefPtr<Ref> frame_;
    float delayUnits_ = 1;
};

}  // namespace stage
