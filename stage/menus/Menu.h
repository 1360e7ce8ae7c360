// A layer of menu items that takes touches as one targeted handler (priority
// kDefaultHandlerPriority = -128 unless changed, swallowing what it claims).
// A touch that begins on an enabled, visible item is claimed: the item shows
// its selected look while the finger is on it, loses it when the finger
// leaves (and the item the finger moves onto takes it), and is activated when
// the finger is lifted on it. A cancelled touch activates nothing. The menu
// sits at (0, 0) and ignores its anchor for positioning, like a layer; items
// are its children. Registered with the dispatcher while on the running
// scene. Main thread only.
#pragma once

#include <initializer_list>

#include "stage/core/Layer.h"

namespace stage {

class MenuItem;

class Menu : public Layer {
public:
    static constexpr int kDefaultHandlerPriority = -128;

    /// A menu with these items (null entries are skipped).
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    bool initWithItems(std::initializer_list<MenuItem*> items);

    /// Adds an item (MenuItem children only).
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    /// While disabled the menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The dispatcher priority; applied at once when registered.
    void setHandlerPriority(int priority);
    int getHandlerPriority() const { return priority_; }
    /// The item the finger holds, or null.
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    Menu() = default;

private:
    /// The topmost enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    bool isShownOnScreen() const;

    bool enabled_ = true;
    int priority_ = kDefaultHandlerPriority;
    MenuItem* selectedItem_ = nullptr;  // a child, not retained separately
    int trackedTouch_ = -1;             // id of the claimed touch, -1 when none
};

}  // namespace stage
