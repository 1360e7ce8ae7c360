// A group node the size of the design area that ignores its anchor for
// positioning and can take touches and the back and menu keys. While it is
// on the running scene, a touch-enabled layer is registered with the touch
// dispatcher (by default as an all-touches handler of priority 0; override
// registerWithTouchDispatcher to register otherwise) and a keypad-enabled
// layer with the keypad dispatcher; it unregisters when it leaves the stage
// and when it is destroyed. Main thread only.
#pragma once

#include "stage/core/Node.h"
#include "stage/input/KeypadDelegate.h"
#include "stage/input/TouchDelegate.h"

namespace stage {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    /// Registers this layer with the touch dispatcher; called on entering the
    /// stage and when touches are enabled on a running layer.
    virtual void registerWithTouchDispatcher();

protected:
    Layer() = default;

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace stage
