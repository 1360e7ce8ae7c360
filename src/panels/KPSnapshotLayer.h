// KPSnapshotLayer: shows the last screenshot as a photo on a picture frame,
// with a row of the owner's buttons under it, a close button (tag 3104) at the
// frame's corner and an optional camera flash. While visible it covers the
// whole window and swallows every touch its buttons do not take; every button
// press reaches the owner through one handler (not retained). The layer owns
// the frame, photo, flash and buttons through the scene graph. Main thread only.
#pragma once

#include <vector>

#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"

namespace stage {
class Sprite;
class Texture2D;
}  // namespace stage

namespace kp {

class KPSnapshotLayer : public RVLayer {
public:
    static constexpr int kCloseButtonTag = 3104;
    static constexpr int kLayerTouchPriority = -127;
    static constexpr int kFlashZOrder = 10010;
    static constexpr const char* kFrameFile = "snapshotBg.png";
    static constexpr const char* kFlashFile = "snapshotEffect.png";

    static KPSnapshotLayer* create();

    /// Adds a button of `file` (null when the picture does not load): its
    /// selected look is `selectedSuffix` after `selectedSeparator`, it gets its
    /// own touch priority, starts disabled, and is placed at (x, y) unless both
    /// are 0. Tag 3104 makes it the close button.
    RVSprite* addButton(const char* file, int tag, float scale, float x, float y,
                        const char* selectedSeparator, const char* selectedSuffix, int touchPriority);
    /// The owner's handler, called with the pressed button.
    void setOnButtonClick(stage::Ref* target, stage::SEL_MenuHandler selector);

    /// Lays the frame, photo and buttons out around `texture` (null: an empty
    /// photo) and shows the layer, after the camera flash when `withFlash`.
    void show(stage::Texture2D* texture, bool withFlash);
    /// Shows a picture file as the last screenshot.
    void snapShow(const char* path, bool withFlash);
    /// Captures `area` of `node` (an empty area: the whole visible area) and shows it.
    void snapShow(stage::Node* node, const stage::Rect& area, bool withFlash, bool toDevicePixels);
    void snapShow(stage::Node* node, bool withFlash, bool toDevicePixels);
    /// Hides the layer; with `notify` the handler hears of the close button (when both exist).
    void hide(bool notify);

    void playCameraEffect();
    void onCameraEffectEnded();
    /// Enables or disables the layer and shows or hides frame, photo and
    /// buttons; a button that was hidden when the layer entered the stage stays hidden.
    void setControlVisibleEnabled(bool on);
    void setScaleToWidth(float scale) { scaleToWidth = scale; }
    void setScaleToHeight(float scale) { scaleToHeight = scale; }

    void onEnter() override;

    float getScaleToWidth() const { return scaleToWidth; }
    float getScaleToHeight() const { return scaleToHeight; }
    stage::Sprite* getPhoto() const { return photo; }
    stage::Sprite* getFrame() const { return frame; }
    stage::Sprite* getFlash() const { return flash; }
    RVSprite* getCloseButton() const { return closeButton; }
    const std::vector<RVSprite*>& getButtons() const { return buttons; }

protected:
    KPSnapshotLayer() = default;
    bool init() override;

private:
    /// What a button's second user-data slot remembers of its visibility on entering the stage.
    enum RememberedVisibility { kNotRecorded = 0, kWasVisible = 1, kWasHidden = 2 };
    static RememberedVisibility rememberedVisibility(RVSprite* button);

    void buttonClicked(stage::Node* node, void* data);
    void layoutButtonRow(const stage::Rect& frameBox, const stage::Rect& photoBox);

    float scaleToWidth = 1;
    float scaleToHeight = 1;
    stage::Sprite* photo = nullptr;   // child
    stage::Sprite* flash = nullptr;   // child, made on first use
    stage::Sprite* frame = nullptr;   // child
    RVSprite* closeButton = nullptr;  // child
    std::vector<RVSprite*> buttons;   // children, in the order added
    stage::SEL_MenuHandler selector = nullptr;
    RVHandlerTarget target;  // the owner, not retained
};

}  // namespace kp
