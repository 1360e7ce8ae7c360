// RVSpriteAni: a framework sprite that plays a flip-book animation made of
// numbered picture files, and shows its own still picture again when asked.
// The animation (frames of whole textures, a delay per frame, a loop count
// and the restore-at-end flag) is retained by the sprite; every animation run
// on it carries the action tag kAnimationActionTag. Factories return
// autoreleased sprites. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVSprite.h"

namespace stage {
class Action;
class Animation;
}  // namespace stage

class RVSpriteAni : public RVSprite {
public:
    /// The tag of the animation running on the sprite.
    static constexpr int kAnimationActionTag = 1331;

    /// A sprite showing the still picture `file`; null when it does not load.
    static RVSpriteAni* create(const std::string& file);
    ~RVSpriteAni() override;

    /// Builds the animation from the files prefix + (start + i, at least
    /// `digits` digits) + ".png" for i in 0..count-1, `delayPerUnit` seconds
    /// each, played `loops` times. Stops the sprite's actions first. A frame
    /// that does not load is logged and left out; false (and no animation)
    /// when none loads.
    bool initAni(const char* prefix, int count, float delayPerUnit, unsigned loops, bool restoreAtEnd,
                 int start, int digits);
    /// Replaces the running animation by the built one, reversed and/or
    /// repeated for ever when asked; `restoreFirst` shows the still picture
    /// before it starts. Nothing runs without an animation (logged).
    void playAni(bool forever, bool restoreFirst, bool reverse);
    /// Replaces the running animation by `action` (null: only stops).
    void playAni(stage::Action* action, bool restoreFirst);
    /// Stops the running animation; with `restore` the still picture comes back.
    void stopAni(bool restore);
    /// Shows the sprite's own file again, keeping its anchor point.
    void restoreToOriginalFrame();
    /// Null before a successful initAni.
    stage::Animation* getAnimation() const { return animation; }

protected:
    RVSpriteAni() = default;

    stage::Animation* animation = nullptr;  // retained
};
