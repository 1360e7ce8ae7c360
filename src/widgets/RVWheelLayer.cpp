/*
 * Turns a wheel of spokes by drag, flick or tap, once initWithItems has laid the spokes out. A
 * drag passes through doEventTouchAble, doEventWillMoveTo and doEventMoveEnded, which picks the
 * resting angle; a tap goes through onItemClick, which reads the item's index from the content's
 * tag, to setSelectedItem. Both paths end in rotateTo, which turns the node, keeps the unreduced
 * angle in currentRotate and refreshes which spokes are shown.
 */
#include "widgets/RVWheelLayer.h"

#include <algorithm>
#include <cmath>

#include "framework/utils/RVUtils.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/RotateTo.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/input/Touch.h"

using stage::Point;

RVWheelLayer* RVWheelLayer::create() {
    return stage::makeAutoreleased(new RVWheelLayer(), &RVWheelLayer::init);
}

RVWheelLayer::~RVWheelLayer() = default;

bool RVWheelLayer::init() {
    if (!RVLayer::init()) return false;
    // With the anchor in the middle, the position is the wheel's hub, the point
    // getWheelLayerPointDegree measures angles around.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    moveAble = true;
    noClickMoveEffect();
    setContentSize(stage::Director::getInstance()->getWinSize());
    return true;
}

void RVWheelLayer::initWithItems(const stage::Vector<RVWheelItem*>& list, float step, uint8_t pressedOpacity,
                                 const stage::Color3B& pressedColor, float offset) {
    for (RVWheelItem* item : items) item->getLayer()->removeFromParentAndCleanup(true);
    items = list;
    angleStep = step;
    selectedOffset = offset;
    prevSelectedItem = selectedItem = -1;
    totalAngle = 0;
    // Content slides along its spoke's x axis, which points up at -90 degrees.
    float angle = -90;
    const Point centre(getContentSize().width / 2, getContentSize().height / 2);
    for (int i = 0; i < getItemCount(); ++i) {
        RVLayer* spoke = items.at(i)->getLayer();
        spoke->ignoreAnchorPointForPosition(false);
        spoke->setAnchorPoint(Point(0.5f, 0.5f));
        spoke->setPosition(centre);
        spoke->setRotation(angle);
        spoke->setTag(i);
        angle += step;
        totalAngle += step;

        RVBase* content = items.at(i)->getContent();
        content->nodeInstance()->setTag(i);
        content->setSelectedOpacity(pressedOpacity);
        content->setSelectedColor(pressedColor);
        // Both slides in setSelectedItem are aimed from this saved place, so repeated selections
        // do not add up.
        content->saveCurrentPosition();
        content->setOnClick(this, rvtouch_selector(RVWheelLayer::onItemClick));
        if (spoke->getParent() != this) addChild(spoke);
    }
    // The loop added one step per spoke, but only the gaps count: five spokes 30 degrees apart
    // span 120.
    totalAngle -= step;
    currentRotate = 0;
    setRotation(0);
    resetItemsVisible(0);
}

void RVWheelLayer::setOnClick(stage::Ref* target, SEL_RVTouchHandler handler) {
    itemHandlers.assign(onItemClicked, handler, target);
}

RVWheelItem* RVWheelLayer::getItem(int i) const {
    return i >= 0 && i < getItemCount() ? items.at(static_cast<size_t>(i)) : nullptr;
}

float RVWheelLayer::normalRotate(float angle) { return std::fmod(angle, 360.0f); }

float RVWheelLayer::getWheelLayerPointDegree(const Point& point) {
    return 360.0f - RVUtils::radianToDegree(RVUtils::twoPointRadianNormal(point, getPosition()));
}

void RVWheelLayer::resetItemsVisible(int rotate) {
    // The window reaches half a turn to each side of the spoke that is up, whose own rotation is
    // -90 - rotate. At rotate 0 it is -270 to 90, around spoke 0; at -120 it is -150 to 210,
    // around a spoke at 30. Spokes a full turn apart would otherwise lie on top of each other.
    const float lo = static_cast<float>(-rotate - 270);
    const float hi = lo + 360;
    for (RVWheelItem* item : items) {
        const float r = item->getLayer()->getRotation();
        const bool visible = lo <= r && r <= hi;
        item->getLayer()->setVisible(visible);
        item->getContent()->nodeInstance()->setVisible(visible);
    }
}

void RVWheelLayer::rotateTo(float angle, bool animated, float duration) {
    stopAllActions();
    if (animated) {
        // The node gets the angle within one turn, with its sign kept: -400 becomes -40, while
        // currentRotate stays -400.
        runAction(stage::EaseSineOut::create(stage::RotateTo::create(duration, normalRotate(angle))));
    } else {
        setRotation(normalRotate(angle));
    }
    // Takes the target at once, so during an animated turn it is ahead of the node's rotation.
    currentRotate = angle;
    resetItemsVisible(static_cast<int>(angle));
}

void RVWheelLayer::setSelectedItem(int i) {
    prevSelectedItem = selectedItem;
    if (RVWheelItem* previous = getItem(prevSelectedItem)) {
        stage::Node* node = previous->getContent()->nodeInstance();
        node->stopActionByTag(kSelectActionTag);
        stage::Action* back = stage::MoveTo::create(0.2f, previous->getContent()->getSavedPosition());
        back->setTag(kSelectActionTag);
        node->runAction(back);
    }
    selectedItem = i;
    RVWheelItem* item = getItem(i);
    if (!item) return;
    stage::Node* node = item->getContent()->nodeInstance();
    // When the same item is selected again, this stops the slide back that was started just above.
    node->stopActionByTag(kSelectActionTag);
    stage::Action* out =
        stage::MoveTo::create(0.3f, item->getContent()->getSavedPosition() + Point(selectedOffset, 0));
    out->setTag(kSelectActionTag);
    node->runAction(out);
    // A spoke laid out at 30 needs the wheel at -120, since 30 - 120 = -90 is up.
    rotateTo(-90 - item->getLayer()->getRotation(), true, 0.3f);
}

void RVWheelLayer::onItemClick(stage::Node* node, void* touch) {
    if (!node) return;
    // Selects before the handler runs, so the handler already sees the new index.
    setSelectedItem(node->getTag());
    itemHandlers.call(onItemClicked, node, touch);
}

float RVWheelLayer::touchAngle(void* touch) {
    auto* t = static_cast<stage::Touch*>(touch);
    Point world = t->getLocation();
    // Measured in the parent's space because the wheel's own space turns along with the drag.
    Point p = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return getWheelLayerPointDegree(p);
}

void RVWheelLayer::doEventTouchAble(stage::Node* node, void* data) {
    stopAllActions();
    startRotate = currentRotate;
    touchDegree = lastTouchDegree = touchAngle(data);
    turnedDegrees = 0;
    RVLayer::doEventTouchAble(node, data);
}

bool RVWheelLayer::doEventWillMoveTo(stage::Node* node, void* data) {
    // The finger's turn since the last move, taken the short way round, so
    // that passing the 0/360 line is a small step and not a full turn.
    float angle = touchAngle(static_cast<RVTouchEvent*>(data)->touch);
    // From 350 to 10 degrees: -340 + 540 = 200, less 180 gives a step of 20. Adding 540 rather
    // than 180 keeps the value given to fmod positive, as its result takes that value's sign.
    float step = std::fmod(angle - lastTouchDegree + 540.0f, 360.0f) - 180.0f;
    lastTouchDegree = angle;
    turnedDegrees += step;
    float rotation = startRotate + turnedDegrees;
    setRotation(normalRotate(rotation));
    currentRotate = rotation;
    RVLayer::doEventWillMoveTo(node, data);
    return false;  // the wheel turns; it is never moved
}

void RVWheelLayer::doEventMoveEnded(stage::Node* node, void* data) {
    auto* event = static_cast<RVTouchEvent*>(data);
    const float d = event->offsetFromBegin.x;
    const int64_t ms = event->duration;
    float target;
    float duration;
    if (ms < kFlickMillis && std::fabs(d) > kFlickDistance) {
        // A release of 60 points in 100 ms adds 60 / 100 * 20 = 12 degrees; a drag to the left
        // gives a negative amount. The lower limit of 1 ms avoids dividing by zero.
        target = std::trunc(currentRotate + d / static_cast<float>(std::max<int64_t>(ms, 1)) * kFlickFactor);
        duration = 0.3f;
    } else {
        target = std::trunc(currentRotate);
        duration = 0.2f;
    }
    // At 0 the first spoke is up, at -totalAngle the last one, so the wheel cannot rest beyond its
    // ends.
    if (target > 0) target = 0;
    if (target < -totalAngle) target = std::trunc(-totalAngle);
    rotateTo(target, true, duration);
    RVLayer::doEventMoveEnded(node, data);
}
