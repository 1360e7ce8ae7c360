// The node that plays and draws a skeleton: it poses its Skeleton from its
// AnimationState on every frame update and draws the slots' region
// attachments in slot order as quads through the renderer, so a skeleton
// whose pictures share one atlas page costs one draw. The skeleton's origin
// is the node's own origin; the node's colour and opacity tint everything.
// The node may own its skeleton data and atlas (made from files) or borrow
// them from an owner that outlives it. Subclasses hear the state's
// notifications through onAnimationStateEvent. Main (GL) thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/render/Renderer.h"
#include "stage/skeleton/AnimationState.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/Skeleton.h"

namespace stage::skeleton {

class SkeletonAnimation : public Node {
public:
    /// Borrows the data (not owned: it must outlive the node).
    static SkeletonAnimation* createWithData(const SkeletonData* data);

    ~SkeletonAnimation() override;

    Skeleton* getSkeleton() const { return skeleton_.get(); }
    AnimationState* getState() const { return state_.get(); }
    const SkeletonData* getSkeletonData() const { return data_; }
    /// The atlas the node owns, if any.
    Atlas* getOwnedAtlas() const { return ownedAtlas_.get(); }
    bool ownsSkeletonData() const { return ownedData_ != nullptr; }

    /// Advances the animation state by dt, poses the skeleton from the set-up pose and its tracks.
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    /// The skeleton's bounds in its current pose, in the parent's space.
    Rect getBoundingBox() const override;

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

protected:
    SkeletonAnimation();
    /// Poses from `data`; with `ownedData` (which must be `data`) and `ownedAtlas`
    /// the node takes them and frees them when it goes away.
    bool initWithData(const SkeletonData* data, std::unique_ptr<SkeletonData> ownedData = nullptr,
                      std::unique_ptr<Atlas> ownedAtlas = nullptr);
    /// The animation state's notification; does nothing here.
    virtual void onAnimationStateEvent(int track, EventType type, const Animation* animation,
                                       const Event* event, int loopCount);

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;

private:
    const SkeletonData* data_ = nullptr;
    std::unique_ptr<SkeletonData> ownedData_;
    std::unique_ptr<Atlas> ownedAtlas_;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F_Quad> quads_;  // the frame's quads, kept to avoid reallocating
};

}  // namespace stage::skeleton
