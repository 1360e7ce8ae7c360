// PLACEHOLDER: the scene the splash hands over to until the home scene
// exists: a title card with the home background, the logo and a pulsing
// play picture with sparkles, so a player sees the game start. The home scene
// replaces this class (and the splash's default next scene) when it is built;
// nothing else refers to it. Main thread only.
#pragma once

#include "stage/core/Scene.h"

class HomePlaceholderScene : public stage::Scene {
public:
    /// A new title-card scene (autoreleased). Missing pictures leave their
    /// place empty (logged by the engine).
    static HomePlaceholderScene* scene();

private:
    HomePlaceholderScene() = default;
    bool init() override;
};
