// Plays a frame animation on a node that implements FrameDisplay, showing
// each frame when its time comes (frame i of a loop at the sum of the delays
// before it; the first frame at once) and the last frame at the end. The
// duration is one loop's times the loop count. With the animation's
// restore-original-frame flag the frame shown before the action started comes
// back when the animation has run to its end; removing it early leaves the
// frame it reached (the node's owner restores explicitly if it wants to).
// On a node that is not a FrameDisplay it logs and shows nothing. The
// animation is retained. Main thread only.
#pragma once

#include <vector>

#include "stage/actions/ActionInterval.h"
#include "stage/actions/Animation.h"
#include "stage/base/RefPtr.h"

namespace stage {

class FrameDisplay;

class Animate : public ActionInterval {
public:
    /// Null (and logged) when the animation is null.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    /// The frames in the opposite order.
    Animate* reverse() const override;

private:
    Animate() = default;

    RefPtr<Animation> animation_;
    std::vector<float> frameStarts_;   // per frame, in fractions of one loop
    FrameDisplay* display_ = nullptr;  // the target, while running
    RefPtr<Ref> originalFrame_;        // what the target showed before
    long shownFrame_ = -1;             // the index last shown, -1 for none
    bool reachedEnd_ = false;
};

}  // namespace stage
