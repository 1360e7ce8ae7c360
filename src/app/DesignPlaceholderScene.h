// PLACEHOLDER: the scene the home scene's play button fades to until the
// design scene exists. It is an empty scene with nothing to draw or touch;
// the design scene replaces this class (and the home scene's use of it) when
// it is built. Main thread only.
#pragma once

#include "stage/core/Scene.h"

class DesignPlaceholderScene : public stage::Scene {
public:
    /// A new empty scene (autoreleased), or null when the engine refuses it.
    static DesignPlaceholderScene* scene();

private:
    DesignPlaceholderScene() = default;
};
