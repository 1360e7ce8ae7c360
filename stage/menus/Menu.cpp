/*
 * Turns one finger's touch into selection and activation of menu items. The began callback claims
 * a touch by storing its id in trackedTouch_, and the move, end and cancel callbacks ignore other
 * ids. Hit tests on begin and move choose the selected item; the end callback activates that item
 * without testing again. selectedItem_ is a plain pointer, so removeChild and onExit clear it
 * together with the id.
 */
#include "stage/menus/Menu.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/menus/MenuItem.h"

namespace stage {

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return makeAutoreleased(new Menu(), &Menu::initWithItems, items);
}

bool Menu::initWithItems(std::initializer_list<MenuItem*> items) {
    if (!Layer::init()) return false;
    setPosition(Point::ZERO);
    int z = 0;
    for (MenuItem* item : items) {
        // A null entry uses up no z-order: {a, null, b} gives a 0 and b 1.
        if (item) addChild(item, z++);
    }
    setTouchEnabled(true);
    return true;
}

void Menu::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void Menu::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : kInvalidTag);
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    STAGE_ASSERT(dynamic_cast<MenuItem*>(child) != nullptr, "a menu holds menu items only");
    Layer::addChild(child, localZOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Clearing the id as well makes the callbacks ignore the rest of that touch and lets the menu
    // claim another.
    if (child && child == selectedItem_) {
        selectedItem_ = nullptr;
        trackedTouch_ = -1;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority_, true);
}

void Menu::setHandlerPriority(int priority) {
    priority_ = priority;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (dispatcher->hasDelegate(this)) dispatcher->setPriority(priority, this);
}

void Menu::onExit() {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    trackedTouch_ = -1;
    Layer::onExit();
}

bool Menu::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Topmost first: the children are sorted by z-order, so walk them backwards.
    const Vector<Node*>& children = getChildren();
    // Testing i before the decrement lets the unsigned index stop at 0: three children are visited
    // as 2, 1, 0, and an empty list not at all.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = static_cast<MenuItem*>(children.at(i));
        if (!item->isVisible() || !item->isEnabled()) continue;
        Point local = item->convertTouchToNodeSpace(touch);
        const Size& size = item->getContentSize();
        // The edges count as hits: at width 100, x = 100 is still inside.
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || trackedTouch_ >= 0 || !isRunning() || !isShownOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    trackedTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (touch->getId() != trackedTouch_) return;
    MenuItem* item = itemForTouch(touch);
    // Both are null while the finger stays off the items; the touch remains tracked, so sliding
    // back onto one selects it again.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (touch->getId() != trackedTouch_) return;
    trackedTouch_ = -1;
    // The handler may remove the item, or the whole menu: keep both alive.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item(selectedItem_);
    // The state is reset before activate(), so a handler that calls back into the menu finds no
    // touch in progress.
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (touch->getId() != trackedTouch_) return;
    trackedTouch_ = -1;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

}  // namespace stage
