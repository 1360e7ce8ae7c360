// KPModalDialog: turns an interactive framework node (an RVSprite or RVLayer)
// into a modal panel. While shown, a black mask fades to opacity 150 behind
// the panel, the panel pops in with a scale animation, and every touch that
// begins outside the panel is claimed and swallowed by the dialog (a tap there
// is reported to the outside-click handler). Touches on the panel go first to
// the panel's own nodes; a shield registered just after the panel's highest
// touch priority then claims and swallows them (and every touch the panel's
// nodes refuse), so nothing underneath reacts to a touch anywhere while the
// dialog is visible. The mask fades on 0.01 s timers rather than a fade
// action, so a close during the fade-in turns back from the opacity
// reached. The dialog owns the panel and the mask through the scene graph;
// handler targets are not retained. Main (GL) thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/nodes/RVLayer.h"
#include "stage/base/RefPtr.h"
#include "stage/input/TouchDelegate.h"

namespace stage {
class LayerColor;
}

namespace kp {

enum KPModalDialogAnimationType {
    /// Overshoot to 1.2, undershoot to 0.8, settle; closes by swelling to 1.3 and shrinking to 0.1.
    kKPModalDialogAnimationPop = 1,
    /// Grows with an ease-back-out curve; closes by fading out while shrinking with ease-back-in.
    kKPModalDialogAnimationEaseBack = 2,
};

class KPModalDialog : public RVLayer {
public:
    /// The dialog's own touch priority: asked before nearly every other node.
    static constexpr int kDialogTouchPriority = -99999;
    /// The panel's touch priority.
    static constexpr int kContentTouchPriority = -127;
    /// Mask opacity when fully shown, and its speed in opacity per second.
    static constexpr uint8_t kMaskOpacity = 150;
    static constexpr float kMaskFadeSpeed = 300.0f;
    static constexpr float kMaskTimerInterval = 0.01f;
    /// After close: the dialog hides, and with removal leaves its parent (seconds).
    static constexpr float kHideDelay = 0.6f;
    static constexpr float kRemoveDelay = 0.7f;

    /// A hidden dialog around `content` (its node becomes a child of the
    /// dialog); null when `content` is null. The caller adds the dialog to its scene.
    static KPModalDialog* create(RVBase* content);
    ~KPModalDialog() override;

    // Operations added by the dialog (slot order).
    virtual void doShowAnimation(int type);
    virtual void doCloseAnimation(int type);
    virtual bool init(RVBase* content);
    /// Refuses touches while hidden or disabled and touches on the panel;
    /// claims (and swallows) every other touch.
    bool touchBegan(stage::Touch* touch) override;
    virtual void show(KPModalDialogAnimationType type);
    /// Opens the dialog; nothing when it is already visible. Types other than
    /// 1 and 2 open the mask and leave the panel hidden.
    virtual void show(int type);
    /// Closes the dialog (nothing when not showing); with `remove` the dialog
    /// also leaves its parent 0.7 s later.
    virtual void close(bool remove);

    /// True from show until close (the panel is enabled), although the dialog
    /// stays visible for 0.6 s after close.
    bool isShowing();
    /// Called when a touch that began outside the panel ends as a click.
    void setOnClickOutside(stage::Ref* target, SEL_RVTouchHandler handler) { setOnClick(target, handler); }

    // The mask timers (dt in seconds).
    void stopFadeTimer();
    void fadeInMaskLayerTimer(float dt);
    void fadeOutMaskLayerTimer(float dt);

    RVBase* getContent() const { return content; }
    stage::LayerColor* getMask() const { return mask; }
    int getAnimationType() const { return animationType; }

    // Touches other than the one the dialog tracks are swallowed and otherwise ignored.
    void touchMoved(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    /// The shield's touch priority: one after the highest priority among the
    /// panel's interactive nodes, so they are all asked before it.
    int getShieldTouchPriority() const;

protected:
    /// Claims and swallows every touch offered to it while the dialog is visible.
    class PanelShield : public stage::TouchDelegate {
    public:
        explicit PanelShield(KPModalDialog& owner) : dialog(owner) {}
        bool onTouchBegan(stage::Touch* touch) override;

    private:
        KPModalDialog& dialog;
    };

    KPModalDialog() = default;
    using RVLayer::init;
    /// The dialog covers the whole window except the panel.
    bool containsTouchLocation(stage::Touch* touch) override;
    void registerShield();
    /// Keeps the opacity of the panel and of every node inside it, for the fade of a type-2 close.
    void saveTreeOpacities();
    void restoreTreeOpacities();

    RVBase* content = nullptr;          // a child of the dialog (owned through the scene graph)
    stage::LayerColor* mask = nullptr;  // a child of the dialog
    int animationType = 0;
    PanelShield shield{*this};  // registered with the dispatcher while the dialog is on the stage
    bool shieldRegistered = false;
    // The panel's nodes and their opacities before a fading close; given back on the next show.
    std::vector<std::pair<stage::RefPtr<stage::Node>, uint8_t>> treeOpacities;
};

}  // namespace kp
