/*
 * Every sticker enters through the three-argument addChild, which appends it to the list, makes it
 * current and tells the delegate. A touch is tested from the back of the list forward; the sticker
 * it hits moves to the back, becomes current and receives the rest of that touch through
 * touchedSprite. List order and drawing order must change together, since hit testing, copying and
 * choosing the next current sticker all read the list. The button commands act on currentSprite
 * alone, and the spins and zooms stop its running actions first so that they don't add up.
 */
#include "model/GeometryLayer.h"

#include "framework/nodes/RVSprite.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/RotateBy.h"
#include "stage/actions/ScaleTo.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDispatcher.h"

GeometryLayer* GeometryLayer::create() {
    return stage::makeAutoreleased(new GeometryLayer(), &GeometryLayer::init);
}

bool GeometryLayer::init() {
    if (!stage::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

GeometryLayer::~GeometryLayer() = default;

void GeometryLayer::registerWithTouchDispatcher() {
    // A touch on a sticker is the sticker's: it goes no further.
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

// ---------------------------------------------------------------- stickers

void GeometryLayer::addChild(stage::Node* child) {
    if (child) addChild(child, child->getLocalZOrder(), child->getTag());
}

void GeometryLayer::addChild(stage::Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

void GeometryLayer::addChild(stage::Node* child, int /*zOrder*/, int tag) {
    auto* sticker = dynamic_cast<RVSprite*>(child);
    if (!sticker) {
        stage::log(stage::kLogWarn, "GeometryLayer", "addChild: only sprites can be stickers");
        return;
    }
    // The qualified call reaches the base class; an unqualified one would come back to this
    // override without end. Equal z-orders leave the order of adding to decide which sticker lies
    // on top.
    stage::Layer::addChild(sticker, kStickerZOrder, tag);
    currentSprite = sticker;
    stickers.pushBack(sticker);
    tellDelegate(sticker);
}

void GeometryLayer::tellDelegate(RVSprite* sprite) {
    if (delegate) delegate->changeCurrentImage(sprite);
}

void GeometryLayer::clear() {
    // The list still holds a reference to each sticker while it leaves the scene graph, so the
    // list is emptied only after the loop.
    for (RVSprite* sticker : stickers) sticker->removeFromParentAndCleanup(true);
    stickers.clear();
    currentSprite = nullptr;
    touchedSprite = nullptr;
}

void GeometryLayer::cloneToAnother(GeometryLayer* other) {
    // Cloning onto itself would clear the source before anything was copied.
    if (!other || other == this) return;
    other->clear();
    for (RVSprite* sticker : stickers) {
        auto* copy = dynamic_cast<RVSprite*>(sticker->clone(false, false));
        if (copy) other->addChild(copy);
    }
}

// ---------------------------------------------------------------- touches

bool GeometryLayer::onTouchBegan(stage::Touch* touch) {
    if (!touchActive || stickers.empty() || !isVisible()) return false;
    RVSprite* found = nullptr;
    // The index is tested before it is decremented, so three stickers are visited as 2, 1, 0 and
    // the unsigned counter never wraps inside the loop.
    for (size_t i = stickers.size(); i-- > 0;) {
        RVSprite* sticker = stickers.at(i);
        // Testing in the sticker's own space lets a turned or scaled sticker be compared with its
        // untransformed rectangle.
        stage::Point local = sticker->convertToNodeSpace(touch->getLocation());
        if (sticker->getContentRectNotTransform().containsPoint(local)) {
            found = sticker;
            break;
        }
    }
    if (!found) return false;

    stage::RefPtr<RVSprite> keep(found);
    tellDelegate(found);
    currentSprite = found;
    // With stickers A, B, C and a hit on A the list becomes B, C, A.
    stickers.eraseObject(found);
    stickers.pushBack(found);
    // Re-ordering with the same z-order puts it last among equals: on top.
    reorderChild(found, kStickerZOrder);
    stage::log(stage::kLogDebug, "GeometryLayer", "touch begin:");
    found->moveAble = true;
    if (!found->touchBegan(touch)) {
        // A sticker that declines the touch is locked again, but it stays current and on top.
        found->moveAble = false;
        return false;
    }
    touchedSprite = found;
    return true;
}

void GeometryLayer::onTouchMoved(stage::Touch* touch) {
    if (touchedSprite) touchedSprite->touchMoved(touch);
}

void GeometryLayer::onTouchEnded(stage::Touch* touch) {
    if (!touchedSprite) return;
    stage::RefPtr<RVSprite> keep(touchedSprite);
    // Cleared before the sprite's handler runs, so the layer no longer counts the touch as held;
    // moveAble drops only after the handler.
    touchedSprite = nullptr;
    keep->touchEnded(touch);
    keep->moveAble = false;
}

void GeometryLayer::onTouchCancelled(stage::Touch* touch) {
    if (!touchedSprite) return;
    stage::RefPtr<RVSprite> keep(touchedSprite);
    touchedSprite = nullptr;
    keep->touchCancelled(touch);
    keep->moveAble = false;
}

// ---------------------------------------------------------------- commands

void GeometryLayer::stopActions() {
    if (currentSprite) currentSprite->stopAllActions();
}

void GeometryLayer::ccwRotateCurrentOperatingSprites() {
    if (!currentSprite) return;
    currentSprite->stopAllActions();
    currentSprite->runAction(stage::RepeatForever::create(stage::RotateBy::create(kTurnSeconds, -360.0f)));
}

void GeometryLayer::cwCurrentOperatingSprites() {
    if (!currentSprite) return;
    currentSprite->stopAllActions();
    currentSprite->runAction(stage::RepeatForever::create(stage::RotateBy::create(kTurnSeconds, 360.0f)));
}

void GeometryLayer::zoominCurrentOperatingSprites() {
    if (!currentSprite) return;
    currentSprite->stopAllActions();
    float s = currentSprite->getScale();
    // The speed is constant: from scale 1 it takes (3 - 1) * 4 = 8 seconds, from 2 only 4. At the
    // limit or beyond, the duration is 0.
    float duration = s < kMaxScale ? (kMaxScale - s) * kZoomInSecondsPerUnit : 0.0f;
    currentSprite->runAction(stage::ScaleTo::create(duration, kMaxScale));
}

void GeometryLayer::zoomoutCurrentOperatingSprites() {
    if (!currentSprite) return;
    currentSprite->stopAllActions();
    float s = currentSprite->getScale();
    // From scale 1 this gives (1 - 0.1) * 6 = 5.4 seconds.
    float duration = s > kMinScale ? (s - kMinScale) * kZoomOutSecondsPerUnit : 0.0f;
    currentSprite->runAction(stage::ScaleTo::create(duration, kMinScale));
}

void GeometryLayer::delteCurrentOperatingSprites() {
    if (!currentSprite) return;
    stage::RefPtr<RVSprite> keep(currentSprite);
    // Later move and end events of a held touch then find no sticker and do nothing.
    if (touchedSprite == currentSprite) touchedSprite = nullptr;
    currentSprite->stopAllActions();
    currentSprite->removeFromParentAndCleanup(true);
    stickers.eraseObject(currentSprite);
    // The topmost remaining sticker takes over; after the last one the delegate receives null.
    currentSprite = stickers.empty() ? nullptr : stickers.back();
    tellDelegate(currentSprite);
}
