// A scene that hands over from the running scene to a new one through a
// colour: over the first half of the duration an overlay of that colour fades
// in over the outgoing scene, over the second half it fades out over the
// incoming scene. Use it as Director::replaceScene(TransitionFade::create(d,
// scene)). The incoming scene enters when the transition starts and gets
// onEnterTransitionDidFinish when it ends and becomes the running scene; the
// outgoing scene gets onExitTransitionDidStart at the start and onExit and
// clean-up at the end. Touches are not offered to anyone while it runs.
// Timing comes from the transition's per-frame update, so it works without
// drawing. Both scenes are retained until the transition is destroyed.
// Main thread only.
#pragma once

#include "stage/base/Color.h"
#include "stage/core/Scene.h"

namespace stage {

class LayerColor;

class TransitionFade : public Scene {
public:
    /// Fades through black. Null when `scene` is null.
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    /// Draws the shown scene, then the overlay.
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

    float getDuration() const { return duration_; }
    Scene* getInScene() const { return inScene_; }
    /// The scene that was running when the transition started (null before).
    Scene* getOutScene() const { return outScene_; }
    /// The outgoing scene during the first half, the incoming one from the middle on.
    Scene* getShownScene() const;
    /// Elapsed time over duration, 0 to 1.
    float getProgress() const;
    /// The overlay whose opacity the transition animates (a child of the transition).
    LayerColor* getOverlay() const { return overlay_; }

protected:
    TransitionFade() = default;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

private:
    friend class Director;
    /// The director hands over the scene that was running when the switch happened.
    void takeOutScene(Scene* scene);
    void updateOverlay();

    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    Scene* inScene_ = nullptr;       // retained
    Scene* outScene_ = nullptr;      // retained
    LayerColor* overlay_ = nullptr;  // owned through the scene graph
};

}  // namespace stage
