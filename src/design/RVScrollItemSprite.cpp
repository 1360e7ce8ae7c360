/*
 * Hit test for sprites inside a scrolling view: the sprite's own test runs first, then the touch
 * must fall within the visible grandparent's box.
 */
#include "design/RVScrollItemSprite.h"

#include "stage/base/Create.h"

RVScrollItemSprite* RVScrollItemSprite::create(const std::string& file) {
    return stage::makeAutoreleased(new RVScrollItemSprite(),
                                   [&](RVScrollItemSprite* sprite) { return sprite->initWithFile(file); });
}

bool RVScrollItemSprite::containsTouchLocation(stage::Touch* touch) {
    if (!RVSprite::containsTouchLocation(touch)) return false;
    stage::Node* parent = getParent();
    stage::Node* view = parent ? parent->getParent() : nullptr;
    if (!view || !view->isVisible()) return false;
    stage::Size box = view->getBoundingBox().size;
    // The touch is converted into view space, so the rectangle starts at 0, 0.
    return stage::Rect(0, 0, box.width, box.height).containsPoint(view->convertTouchToNodeSpace(touch));
}
