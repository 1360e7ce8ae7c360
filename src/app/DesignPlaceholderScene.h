// PLACEHOLDER: the scene the home scene's play button fades to until the
// design scene exists. It shows the home background, the title picture and
// one line of text saying the studio is not open yet; the device's back key
// fades back to a new home scene. The design scene replaces this class (and
// the home scene's use of it) when it is built. Every node is owned through
// the scene graph. Main thread only.
#pragma once

#include "stage/core/Layer.h"
#include "stage/core/Scene.h"

class DesignPlaceholderScene : public stage::Scene {
public:
    /// The line of text the scene shows.
    static constexpr const char* kMessage = "The nail studio opens soon!";

    /// A new scene (autoreleased), or null when the engine refuses it.
    static DesignPlaceholderScene* scene();

    /// What the back key does: fades to a new home scene in 0.5 s.
    void goHome();

private:
    /// Takes the back key for the scene (a scene itself gets no keys).
    class KeyLayer : public stage::Layer {
    public:
        explicit KeyLayer(DesignPlaceholderScene& owner) : scene(owner) {}
        void keyBackClicked() override { scene.goHome(); }

    private:
        DesignPlaceholderScene& scene;  // the parent
    };

    DesignPlaceholderScene() = default;
    bool init() override;
    bool leaving = false;  // a second back press during the fade starts no second fade
};
