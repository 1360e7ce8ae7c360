// The widgets demo of the desktop host (`varnelle --demo widgets`): a band of
// tiles with a flapping bird (tap it to stop and show its still, tap again to
// fly on), a wheel of twenty polish bottles to turn and tap, a repeating
// strip along the bottom, and buttons that open the gender survey, both age
// surveys and the parental gate. The surveys are shown every time (the demo
// does not look at the stored answers). Everything is the library's own
// nodes, owned through the scene graph. Main thread only.
#pragma once

#include <string>

#include "stage/core/Scene.h"

class RVSpriteAni;
class RVWheelLayer;

namespace stage {
class LabelTTF;
}

namespace varnelle::desktop {

class WidgetsDemoScene : public stage::Scene {
public:
    static WidgetsDemoScene* create();

    /// Design-space centres of the four buttons, for scripts and tests.
    static stage::Point buttonPosition(int index);
    static constexpr int kGenderButton = 0;
    static constexpr int kGateButton = 1;
    static constexpr int kAgePinkButton = 2;
    static constexpr int kAgeGreenButton = 3;
    /// The wheel's centre and the radius of its bottles (design units).
    static constexpr float kWheelCentreY = 540;
    static constexpr float kWheelRadius = 180;
    static constexpr int kWheelItems = 20;

    RVWheelLayer* getWheel() const { return wheel_; }
    RVSpriteAni* getBird() const { return bird_; }

private:
    WidgetsDemoScene() = default;
    bool init() override;
    void addTiles();
    void addWheel();
    void addButtons();
    void onBird(stage::Node* node, void* data);
    void onWheelItem(stage::Node* node, void* data);
    void onButton(stage::Node* node, void* data);
    void onSurveyClosed();
    void onGatePassed(int value, const char* text);
    void setStatus(const std::string& text);

    RVWheelLayer* wheel_ = nullptr;      // owned through the scene graph
    RVSpriteAni* bird_ = nullptr;        // owned through the scene graph
    stage::LabelTTF* status_ = nullptr;  // owned through the scene graph
    bool birdFlying_ = false;
};

}  // namespace varnelle::desktop
