// The first scene: a layer with no content of its own that stays at least
// 3000 ms from its initialisation while the next scene (the home scene) is
// built behind it, then replaces itself by that scene and tells the host
// (action 14). The time it takes to build the next scene counts toward the
// 3000 ms. The splash retains the next scene until the switch. Main thread only.
#pragma once

#include <cstdint>

#include "stage/core/Layer.h"

namespace stage {
class Scene;
}

class Splash : public stage::Layer {
public:
    /// How long the splash stays at least, in milliseconds.
    static constexpr int64_t kMinimumMillis = 3000;

    /// Builds the scene the splash hands over to (autoreleased, may be null).
    using NextSceneBuilder = stage::Scene* (*)();

    /// A new scene holding one Splash layer.
    static stage::Scene* scene();
    static Splash* create();
    bool init() override;
    ~Splash() override;

    void onEnterTransitionDidFinish() override;
    /// Replaces the running scene with the next one, sends action 14, releases it.
    void onGotoNextSceneTimer(float dt);

    /// The builder of the next scene (the home scene); null restores the default.
    static void setNextSceneBuilder(NextSceneBuilder builder);

private:
    Splash() = default;

    int64_t startTime = 0;              // RVUtils::millisecond() at initialisation
    stage::Scene* nextScene = nullptr;  // retained until the switch
};
