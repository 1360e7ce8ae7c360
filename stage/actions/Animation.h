// A frame animation: an ordered list of frames (retained), each shown for
// its delay units times the delay per unit (seconds), played `loops` times,
// optionally putting back the frame the node showed before once it has run
// to its end. Played by Animate; one animation may be shared by many.
// Main thread only.
#pragma once

#include "stage/actions/AnimationFrame.h"
#include "stage/base/Ref.h"
#include "stage/base/Vector.h"

namespace stage {

class Animation : public Ref {
public:
    /// An empty animation to add frames to.
    static Animation* create(float delayPerUnit = 0, unsigned int loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    /// Each frame object shows for one unit.
    static Animation* createWithFrames(const Vector<Ref*>& frames, float delayPerUnit,
                                       unsigned int loops = 1);

    /// Appends a frame object shown for `delayUnits` units; a null frame is logged and skipped.
    void addFrame(Ref* frame, float delayUnits = 1);
    const Vector<AnimationFrame*>& getFrames() const { return frames_; }

    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    float getTotalDelayUnits() const;
    /// Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

    /// A new animation with the same (shared) frame objects and settings.
    Animation* clone() const;
    /// The same, frames in the opposite order.
    Animation* reversed() const;

private:
    Animation() = default;
    Vector<AnimationFrame*> frames_;  // retained
    float delayPerUnit_ = 0;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace stage
