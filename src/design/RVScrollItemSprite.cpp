/*
 * Narrows a sprite's hit test to the window two levels above it, so a touch counts only where both
 * contain it.
 */
#include "design/RVScrollItemSprite.h"

RVScrollItemSprite* RVScrollItemSprite::create(const std::string& file) {
    auto* sprite = new RVScrollItemSprite();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool RVScrollItemSprite::containsTouchLocation(stage::Touch* touch) {
    if (!RVSprite::containsTouchLocation(touch)) return false;
    stage::Node* parent = getParent();
    stage::Node* view = parent ? parent->getParent() : nullptr;
    // An item without a grandparent, or under a hidden one, takes no touch.
    if (!view || !view->isVisible()) return false;
    stage::Size box = view->getBoundingBox().size;
    return stage::Rect(0, 0, box.width, box.height).containsPoint(view->convertTouchToNodeSpace(touch));
}
