/*
 * Keeps the handler and the enabled and selected flags of a menu entry; the handler runs only
 * through activate, with the item as its argument.
 */
#include "stage/menus/MenuItem.h"

#include "stage/base/Create.h"

namespace stage {

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    return makeAutoreleased(new MenuItem(), &MenuItem::initWithTarget, target, selector);
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setTarget(target, selector);
    return true;
}

void MenuItem::activate() {
    // Does nothing when the item is disabled or has no target or selector.
    if (enabled_ && target_ && selector_) (target_->*selector_)(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
}

}  // namespace stage
