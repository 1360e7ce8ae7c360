// What the keypad dispatcher calls for the device's back and menu keys.
// Not retained by the dispatcher: a delegate removes itself before it dies.
// Main thread only.
#pragma once

namespace stage {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked();
    virtual void keyMenuClicked();
};

}  // namespace stage
