// A menu entry: a node that a Menu activates when it is tapped, calling its
// handler (a target plus a SEL_MenuHandler receiving the item). Items can be
// disabled (a Menu then ignores them) and show a selected look while a finger
// holds them. The target is not retained. Main thread only.
#pragma once

#include "stage/base/Handlers.h"
#include "stage/core/Node.h"

namespace stage {

class MenuItem : public Node {
public:
    /// An item without a picture; `target` and `selector` may be null.
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    /// Calls the handler with this item, when enabled.
    virtual void activate();
    /// The finger is on the item.
    virtual void selected();
    /// The finger left the item or was lifted.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// Replaces the handler; the target is not retained.
    void setTarget(Ref* target, SEL_MenuHandler selector);
    Ref* getTarget() const { return target_; }

protected:
    MenuItem() = default;

    Ref* target_ = nullptr;  // not retained
    SEL_MenuHandler selector_ = nullptr;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace stage
