/*
 * Gives a scene node touch behaviour (click, double click, drag, two-finger scale and rotation), a
 * pressed or selected look, saved state and ready-made actions. A touch enters at touchBegan,
 * which records its start; touchMoved drags the node and decides whether it can still be a click,
 * and finishTouch sends the closing events and frees the node. The plural touch methods handle the
 * second finger and rely on the state the singular ones keep. Two static members tie all nodes
 * together: the id of the finger being tracked and the currently selected exclusive toggle.
 */
#include "framework/nodes/RVBase.h"

#include <algorithm>
#include <cmath>

#include "framework/nodes/RVActionRemove.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Hide.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/RotateBy.h"
#include "stage/actions/RotateTo.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Show.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDelegate.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/Sprite.h"

using stage::Color3B;
using stage::Node;
using stage::Point;
using stage::Rect;
using stage::Touch;

namespace {

constexpr const char* kSelectedFrameFile = "base/frameleft.png";

/// A world location in the node's parent space; `fallback` without a parent.
Point toParentSpace(Node* node, const Point& world, const Point& fallback) {
    // Node positions are measured in the parent's space, so finger locations are converted to it
    // before they are compared: under a parent scaled by 2, a finger that travels 20 in the world
    // moves the node by 10.
    Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : fallback;
}

}  // namespace

// The id of the finger that last started a touch on a node, shared by all nodes; -1 means that no
// finger is held.
int RVBase::globalMovingTouchId = -1;
// Not retained, so the destructor has to clear it when the selected toggle dies.
RVBase* RVBase::toggleSelectedObj = nullptr;

RVBase::RVBase() = default;

RVBase::~RVBase() {
    // Without this the next exclusive toggle would call setIsSelected on a deleted object.
    if (toggleSelectedObj == this) toggleSelectedObj = nullptr;
    // A node that dies holding the process-wide touch would otherwise block
    // every exclusive node for the rest of the run.
    if (touching && touchId != -1 && globalMovingTouchId == touchId) globalMovingTouchId = -1;
    // Gives back the references taken in showSelectedFrame; the scene graph holds its own.
    for (stage::Sprite*& sprite : selectedFrameSprites) {
        if (sprite) sprite->release();
        sprite = nullptr;
    }
}

// ---------------------------------------------------------------- events

void RVBase::doEventTouchAble(Node* node, void* data) { handlers.call(onTouchAble, node, data); }

void RVBase::doEventClick(Node* node, void* data) { handlers.call(onClick, node, data); }

void RVBase::doEventDblClick(Node* node, void* data) { handlers.call(onDblClick, node, data); }

bool RVBase::doEventBeforeMoving(Node* node, void* data) {
    // The default of true lets a drag go ahead when no handler is set; the same holds for
    // doEventWillMoveTo.
    return handlers.callOr(true, onBeforeMoving, node, data);
}

bool RVBase::doEventWillMoveTo(Node* node, void* data) {
    return handlers.callOr(true, onWillMoveTo, node, data);
}

void RVBase::doEventMoving(Node* node, void* data) { handlers.call(onMoving, node, data); }

void RVBase::doEventMoveEnded(Node* node, void* data) { handlers.call(onMoveEnded, node, data); }

void RVBase::doEventSelected(Node* node) { handlers.call(onSelected, node); }

void RVBase::doEventTouchEnded(Node* node, void* data) { handlers.call(onTouchEnded, node, data); }

void RVBase::doEventTouchCancelled(Node* node, void* data) { handlers.call(onTouchCancelled, node, data); }

void RVBase::doOnEnter() {}

void RVBase::doOnExit() {
    // A node that leaves the scene in the middle of a touch may get no end call, so its touch
    // state and its hold on the shared finger id are dropped here.
    if (autoRegisterTouchDelegate) resetVariable();
}

// ---------------------------------------------------------------- handlers

void RVBase::setOnTouchAble(stage::Ref* target, SEL_RVTouchHandler handler) {
    handlers.assign(onTouchAble, handler, target);
}

void RVBase::setOnClick(stage::Ref* target, SEL_RVTouchHandler handler) {
    // The flag passed along follows the target. It matters because touchBegan refuses a node that
    // is neither clickable nor movable, so a handler alone would not be reached.
    handlers.assign(onClick, handler, target, &clickAble);
}

void RVBase::setOnDblClick(stage::Ref* target, SEL_RVTouchHandler handler) {
    handlers.assign(onDblClick, handler, target, &clickAble);
}

void RVBase::setOnBeforeMoving(stage::Ref* target, SEL_RVTouchQuery handler) {
    handlers.assign(onBeforeMoving, handler, target);
}

void RVBase::setOnWillMoveTo(stage::Ref* target, SEL_RVTouchQuery handler) {
    handlers.assign(onWillMoveTo, handler, target);
}

void RVBase::setOnMoving(stage::Ref* target, SEL_RVTouchHandler handler) {
    handlers.assign(onMoving, handler, target, &moveAble);
}

void RVBase::setOnMoveEnded(stage::Ref* target, SEL_RVTouchHandler handler) {
    handlers.assign(onMoveEnded, handler, target, &moveAble);
}

void RVBase::setOnSelected(stage::Ref* target, SEL_RVSelectedHandler handler) {
    handlers.assign(onSelected, handler, target);
}

void RVBase::setOnTouchEnded(stage::Ref* target, SEL_RVTouchHandler handler) {
    handlers.assign(onTouchEnded, handler, target);
}

void RVBase::setOnTouchCancelled(stage::Ref* target, SEL_RVTouchHandler handler) {
    handlers.assign(onTouchCancelled, handler, target);
}

// From here on the rectangle replaces the content rectangle in containsTouchLocation. The second
// argument tells whether it is compared with the touch in the node's own space or with the world
// location.
void RVBase::setCustomizeTouchRect(const Rect& rect, bool inNodeSpace) {
    customizeTouchRect = rect;
    customTouchRectInNodeSpace = inNodeSpace;
    customTouchRectEnabled = true;
}

// ---------------------------------------------------------------- touches

bool RVBase::hasPressedLook() const {
    // An effect flag counts only together with its matching ability, while a selected suffix
    // counts for either. touchBegan and finishTouch ask the same question, so a look put on at the
    // start is taken off at the end.
    return (clickAble && (clickEffect || selectedSuffix)) || (moveAble && (moveEffect || selectedSuffix));
}

bool RVBase::containsTouchLocation(Touch* touch) {
    Node* node = nodeInstance();
    if (customTouchRectEnabled) {
        Point p = customTouchRectInNodeSpace ? node->convertTouchToNodeSpace(touch) : touch->getLocation();
        return customizeTouchRect.containsPoint(p);
    }
    // The touch is brought into node space, which already undoes the node's rotation and scale, so
    // the rectangle it is tested against must be the untransformed one.
    return getContentRectNotTransform().containsPoint(node->convertTouchToNodeSpace(touch));
}

bool RVBase::touchBegan(Touch* touch) {
    Node* node = nodeInstance();
    // Refusals, in this order.
    if ((!moveAble && !clickAble) || !enabled) return false;
    if (!invisibleTouchAble && !RVUtils::isVisibleInParent(node)) return false;
    // An exclusive node refuses while another finger is being tracked. A node without
    // exclusiveTouch may still begin, and then its finger replaces the shared id below.
    if (globalMovingTouchId != -1 && globalMovingTouchId != touch->getId() && exclusiveTouch) return false;
    // One finger at a time drives a node; multiTouched stays set until the first finger is
    // finished, even if the second has already lifted.
    if (touching || multiTouched) return false;
    if (!containsTouchLocation(touch)) return false;

    // A handler may remove the node; keep it alive until this call is done.
    stage::RefPtr<Node> keepAlive(node);
    touchId = primaryTouchId = globalMovingTouchId = touch->getId();
    touching = true;
    // The start positions of node and finger are both kept, because an absolute drag is worked out
    // from them on every move.
    touchBeganNodePosition = node->getPosition();
    Point world = touch->getLocation();
    touchBeganWorldLocation = lastWorldLocation = turnWorldLocation = world;
    touchBeganLocation = lastLocation = toParentSpace(node, world, world);
    maxWorldOffset = Point::ZERO;
    lastTouchDistance = 0;
    lastTouchAngle = 0;
    touchBeganTime = RVUtils::millisecond();
    firstMove = true;
    if (hasPressedLook()) setEffect(true);
    maybeClick = true;
    // Called last, when the whole touch state is set, so the handler may already change or reset
    // it. The result stays true even if the handler removes the node.
    doEventTouchAble(node, touch);
    return true;
}

void RVBase::touchMoved(Touch* touch) {
    Node* node = nodeInstance();
    stage::RefPtr<Node> keepAlive(node);
    Point w = touch->getLocation();
    Point p = toParentSpace(node, w, w);

    // While a second finger pinches, the first neither drags nor counts towards a click. Once that
    // finger lifts dragging resumes, but multiTouched still rules out a click for the rest of this
    // touch.
    if (!multiTouching) {
        // 2. the click test, per axis, recomputed on every move
        maybeClick = !multiTouched && std::fabs(w.x - touchBeganWorldLocation.x) < kClickSlop &&
                     std::fabs(w.y - touchBeganWorldLocation.y) < kClickSlop;
        // 3. the owner may hold the node back for this move
        if (doEventBeforeMoving(node, touch)) {
            if (moveAble) {
                // 4.1 the event still holds the previous move's locations
                std::unique_ptr<RVTouchEvent> event = newTouchEndedEvent(touch);
                // 4.2 direction tracking
                float dy = w.y - lastWorldLocation.y;
                float dx = w.x - lastWorldLocation.x;
                // A step within the threshold keeps the previous direction, so a trembling finger
                // does not count as a turn.
                bool up = dy > kTurnThreshold ? true : (dy < -kTurnThreshold ? false : movingUp);
                bool right = dx > kTurnThreshold ? true : (dx < -kTurnThreshold ? false : movingRight);
                // On the first move movingUp and movingRight may be left over from an earlier
                // touch, so a difference is no turn; the turn point stays at the start set by
                // touchBegan.
                if (!firstMove && (up != movingUp || right != movingRight))
                    turnWorldLocation = lastWorldLocation;
                movingUp = up;
                movingRight = right;
                firstMove = false;

                bool moved = true;
                if (!moveAbleX && !moveAbleY) {
                    // 4.3 dragging reports the finger but never moves the node
                    event->position = p;
                } else {
                    // 4.4 the new position, clamped into the movable rectangle
                    Point position = relativeMove ? node->getPosition() : touchBeganNodePosition;
                    // An absolute drag measures from the start, a relative one from the last move,
                    // which shows at a limit. With a maximum x of 100, a node at 90 and a finger
                    // going from 0 to 30 and back to 20, the absolute node stays at 100 (90 + 20
                    // is clamped), while the relative one goes to 100 and then back to 90.
                    const Point& from = relativeMove ? lastLocation : touchBeganLocation;
                    if (moveAbleX) position.x += p.x - from.x;
                    if (moveAbleY) position.y += p.y - from.y;
                    const Rect& r = customizeMoveAbleRect;
                    // A rectangle without width and height means no limit. With only one of them
                    // zero, that axis is pinned to the rectangle's origin. Both axes are clamped,
                    // also one that moveAbleX or moveAbleY holds still.
                    if (r.size.width != 0 || r.size.height != 0) {
                        position.x = std::min(std::max(position.x, r.getMinX()), r.getMaxX());
                        position.y = std::min(std::max(position.y, r.getMinY()), r.getMaxY());
                    }
                    event->position = position;
                    // The handler gets the event itself, and the node is placed from
                    // event->position afterwards, so a position changed by the handler is used as
                    // it stands, without another clamp. moveAble is read again because the handler
                    // may have switched dragging off.
                    if (!doEventWillMoveTo(node, event.get()) || !moveAble) {
                        moved = false;
                    } else {
                        node->setPosition(event->position);
                    }
                }
                // 4.5 listeners hear of the move only when the node moved (or only reports the finger)
                if (moved) doEventMoving(node, event.get());
            }
            // 5. a click-only node whose finger strayed loses its pressed look
            if (clickAble && !maybeClick && !moveAble && (clickEffect || selectedSuffix))
                setEffect(isSelected);
        }
    }
    // 6. the reference point of the next move
    lastLocation = p;
    // Updated also during a pinch or a held-back move: touchesMoved reads it as the place of the
    // first finger, and a relative drag would otherwise jump by the whole distance skipped.
    lastWorldLocation = w;
}

void RVBase::touchEnded(Touch* touch) {
    stage::RefPtr<Node> keepAlive(nodeInstance());
    finishTouch(touch);
}

// The cancelled event goes out first, while the node still holds the touch. finishTouch then runs
// as for a lifted finger, so its end events follow and the state is cleared in one place.
void RVBase::touchCancelled(Touch* touch) {
    Node* node = nodeInstance();
    stage::RefPtr<Node> keepAlive(node);
    stage::log(stage::kLogDebug, "RVUtils", "%s: %s", "touchCancelled", "touch cancelled");
    {
        std::unique_ptr<RVTouchEvent> event = newTouchEndedEvent(touch);
        doEventTouchCancelled(node, event.get());
    }
    finishTouch(touch);
}

// The caller must hold a reference to the node: handlers called here may remove it, and members
// are still written after they return.
void RVBase::finishTouch(Touch* touch) {
    Node* node = nodeInstance();
    // 1. back to the look of the selection state
    if (hasPressedLook()) setEffect(isSelected);
    // 2. click or double click
    if (clickAble && maybeClick && !multiTouched && enabled) {
        // Flipped before the click is reported, so the click handler reads the new selection
        // state.
        if (toggleSelect) setIsSelected(!isSelected);
        int64_t now = RVUtils::millisecond();
        int64_t sinceLast = now - lastClickTime;
        // Without a double-click handler every tap is a plain click. With one and an interval of
        // 300 ms, taps at 0, 200 and 400 ms after a long pause give a click and two double clicks,
        // because lastClickTime is renewed by each tap.
        if (sinceLast > dblClickInterval || !onDblClick) {
            doEventClick(node, touch);
        } else {
            doEventDblClick(node, touch);
        }
        lastClickTime = now;
    }
    // 3. the end event: final position and offsets from the start
    std::unique_ptr<RVTouchEvent> event = newTouchEndedEvent(touch);
    // 4. move-ended: for drags, and for every touch of a node that is not clickable
    if (moveAble && (!maybeClick || !clickAble)) {
        // A drag leaves a toggle selected whatever it was before, whereas a click flips it.
        if (toggleSelect) setIsSelected(true);
        doEventMoveEnded(node, event.get());
    }
    // 5. the finger is released, also as the one moving finger of the process
    if (globalMovingTouchId == touchId) globalMovingTouchId = -1;
    // Cleared before touch-ended is sent, so that handler finds the node free for a new touch,
    // while the click and move-ended handlers above still see it held.
    touchId = -1;
    touching = false;
    multiTouched = false;
    // 6. touch-ended, last, for every touch
    doEventTouchEnded(node, event.get());
}

// Describes the touch at this moment and serves moves, cancels and ends alike. The offsets are
// measured against the last, turn and start locations, so it must be called before the caller
// updates them. If a handler has taken the node out of its parent, the last known location stands
// in for the position.
std::unique_ptr<RVTouchEvent> RVBase::newTouchEndedEvent(Touch* touch) {
    auto event = std::make_unique<RVTouchEvent>();
    Point w = touch->getLocation();
    Point p = toParentSpace(nodeInstance(), w, lastLocation);
    event->position = p;
    event->offsetFromBegin = p - touchBeganLocation;
    event->worldOffsetFromBegin = w - touchBeganWorldLocation;
    // The largest distance is kept per axis, not per point: offsets of (30, 0) and then (0, -40)
    // give (30, 40). It grows only when an event is made, and during moves that happens for
    // movable nodes only.
    maxWorldOffset.x = std::max(maxWorldOffset.x, std::fabs(event->worldOffsetFromBegin.x));
    maxWorldOffset.y = std::max(maxWorldOffset.y, std::fabs(event->worldOffsetFromBegin.y));
    event->maxWorldOffset = maxWorldOffset;
    event->duration = RVUtils::millisecond() - touchBeganTime;
    event->touch = touch;
    event->worldOffsetFromLast = w - lastWorldLocation;
    event->worldOffsetFromTurn = w - turnWorldLocation;
    return event;
}

// Relies on touchBegan having set touching and primaryTouchId. The first finger with another id
// starts the pinch and ends the chance of a click; a node with neither pinch ability ignores it.
void RVBase::touchesBegan(const std::vector<Touch*>& touches) {
    if (!touching || (!pinchScaleAble && !pinchRotateAble)) return;
    for (Touch* touch : touches) {
        if (touch->getId() != primaryTouchId) {
            multiTouching = true;
            multiTouched = true;
            maybeClick = false;
            return;
        }
    }
}

// Scales and rotates from the line between the two fingers. The second finger comes from the list,
// the first from lastWorldLocation, so the result is as fresh as the last touchMoved. Fingers
// beyond the second are not used.
void RVBase::touchesMoved(const std::vector<Touch*>& touches) {
    if (!touching || !multiTouching) return;
    Touch* second = nullptr;
    for (Touch* touch : touches) {
        if (touch->getId() != primaryTouchId) {
            second = touch;
            break;
        }
    }
    if (!second) return;
    Node* node = nodeInstance();
    Point q = second->getLocation();
    double ddx = static_cast<double>(q.x) - lastWorldLocation.x;
    double ddy = static_cast<double>(q.y) - lastWorldLocation.y;
    double d = std::sqrt(ddx * ddx + ddy * ddy);
    // Zero stands for no earlier distance: the first move of a pinch only records it, and neither
    // scale nor rotation changes.
    if (lastTouchDistance == 0) {
        lastTouchDistance = d;
        return;
    }
    // 1. scale, clamped in magnitude; the sign (a mirrored node) survives
    if (pinchScaleAble) {
        // The window width sets the pace of scaling: on a width of 1000, fingers going from 100 to
        // 150 apart give a factor of 1 + 2 * 50 / 1000 = 1.1.
        float width = stage::Director::getInstance()->getWinSize().width;
        if (width > 0) {
            // One large inward step (a stalled frame) would give a negative
            // factor and mirror the node; the fingers can only shrink it to
            // the minimum, and the node keeps the sign of its scale.
            double factor = std::max(0.0, 1 + 2 * (d - lastTouchDistance) / width);
            // The sign is taken from the old scale because a factor of 0 leaves none in the
            // product. With a minimum of 0.5, a scale of -0.6 and a factor of 0.5 give -0.3, which
            // is held at -0.5.
            auto clampScale = [this, factor](float scale) {
                float s = static_cast<float>(scale * factor);
                float magnitude = std::fabs(s);
                float sign = scale < 0 ? -1.0f : 1.0f;
                if (magnitude < minPinchScale) return sign * minPinchScale;
                if (magnitude > maxPinchScale) return sign * maxPinchScale;
                return s;
            };
            if (node->getScaleX() == node->getScaleY()) {
                node->setScale(clampScale(node->getScaleX()));
            } else {
                // Each axis is clamped by itself, so the ratio between them changes once one of
                // them reaches a limit.
                float sx = clampScale(node->getScaleX());
                float sy = clampScale(node->getScaleY());
                node->setScaleX(sx);
                node->setScaleY(sy);
            }
        }
    }
    // 2. rotation from the angle of the line between the fingers
    if (pinchRotateAble) {
        float dx = q.x - lastWorldLocation.x;
        float dy = q.y - lastWorldLocation.y;
        // Two fingers on one spot have no direction: leave the angle as it was.
        if (dx != 0 || dy != 0) {
            double a = dx == 0 ? 90.0 : std::atan(std::fabs(dy) / std::fabs(dx)) * 57.29578f;
            // The arctangent of the absolute values lies in the first quarter turn and is moved
            // here to the quadrant of the line: dx -10 and dy 10 give 45, then 180 - 45 = 135.
            if (dy > 0 && dx < 0) {
                a = 180 - a;
            } else if (dy < 0 && dx < 0) {
                a = a + 180;
            } else if (dy < 0 && dx > 0) {
                a = 360 - a;
            }
            // touchBegan and touchesEnded set the stored angle to 0, so the first angle of a pinch
            // is only recorded and the node does not jump to it.
            if (lastTouchAngle != 0) {
                // The change of angle is subtracted from the rotation. With a rotation of 0 and a
                // line going from 10 to 350 degrees, r is 0 - 340 = -340 and becomes 20, the short
                // way round. Both angles are below 360, so one correction is enough for a rotation
                // that starts within 0 to 360.
                double r = node->getRotation() - (a - lastTouchAngle);
                if (r > 360) {
                    r -= 360;
                } else if (r < 0) {
                    r += 360;
                }
                node->setRotation(static_cast<float>(r));
            }
            lastTouchAngle = a;
        }
    }
    // 3. the distance the next move scales against
    lastTouchDistance = d;
}

// Any finger that lifts ends the pinch. multiTouched is left alone on purpose of the click test:
// finishTouch reads it and then clears it.
void RVBase::touchesEnded(const std::vector<Touch*>&) {
    multiTouching = false;
    lastTouchDistance = 0;
    lastTouchAngle = 0;
}

// Drops the touch without going through finishTouch, so no handler is called from here and the
// look is not changed.
void RVBase::touchesCancelled(const std::vector<Touch*>&) {
    stage::log(stage::kLogDebug, "RVUtils", "%s: %s", "touchesCancelled", "touches cancelled");
    if (globalMovingTouchId == touchId) globalMovingTouchId = -1;
    touchId = -1;
    touching = false;
    multiTouched = false;
    multiTouching = false;
    lastTouchDistance = 0;
    lastTouchAngle = 0;
}

// Clears silently, without events. What is left, such as the start locations and maybeClick, is
// set again by the next touchBegan before it is read.
void RVBase::resetVariable() {
    if (touchId != -1 && globalMovingTouchId == touchId) globalMovingTouchId = -1;
    touchId = -1;
    touching = false;
    multiTouched = false;
    multiTouching = false;
    lastTouchDistance = 0;
    lastTouchAngle = 0;
}

// ---------------------------------------------------------------- registration

void RVBase::forEachRVBaseChild(const std::function<void(RVBase*)>& fn) {
    // A copy retains the children, so the walk survives changes made by `fn`.
    stage::Vector<Node*> children = nodeInstance()->getChildren();
    // A child without an RVBase part is skipped together with everything below it, so the
    // recursive methods do not reach an RVSprite that sits under a plain node.
    for (Node* child : children) {
        if (RVBase* base = convertToRVBase(child)) fn(base);
    }
}

void RVBase::setAutoRegisterTouchDelegate(bool autoRegister, bool recursive) {
    autoRegisterTouchDelegate = autoRegister;
    if (recursive) {
        forEachRVBaseChild(
            [autoRegister](RVBase* child) { child->setAutoRegisterTouchDelegate(autoRegister, true); });
    }
}

// The value is stored in any case; the dispatcher is told only when the node is a touch delegate
// that is registered at the moment.
void RVBase::setNewTouchPriority(int priority) {
    touchPriority = priority;
    auto* delegate = dynamic_cast<stage::TouchDelegate*>(nodeInstance());
    stage::TouchDispatcher* dispatcher = stage::Director::getInstance()->getTouchDispatcher();
    if (delegate && dispatcher->hasDelegate(delegate)) dispatcher->setPriority(priority, delegate);
}

// The second argument is not used here: only this object's own flag changes. touchBegan tests it
// at the start and finishTouch tests it again before a click, so disabling a node during a touch
// suppresses the click.
void RVBase::setEnabled(bool on, bool) { enabled = on; }

bool RVBase::isEnabled() { return enabled; }

// ---------------------------------------------------------------- node kinds

RVBase* RVBase::convertToRVBase(Node* node) {
    if (!node) return nullptr;
    if (auto* sprite = dynamic_cast<RVSprite*>(node)) return sprite;
    if (auto* layer = dynamic_cast<RVLayer*>(node)) return layer;
    // The only other node class carrying RVBase is the skeleton animation node.
    return dynamic_cast<RVBase*>(node);
}

int RVBase::nodeRVInstanceType(Node* node) {
    if (!node) return kRVInstanceNone;
    // The sprite and layer tests must come before the one for RVBase: both classes carry RVBase
    // too and would otherwise be reported as skeletons.
    if (dynamic_cast<RVSprite*>(node)) return kRVInstanceSprite;
    if (dynamic_cast<RVLayer*>(node)) return kRVInstanceLayer;
    if (dynamic_cast<RVBase*>(node)) return kRVInstanceSkeleton;
    return kRVInstanceNone;
}

// ---------------------------------------------------------------- looks and selection

void RVBase::setEffect(bool on) {
    if (selectedSuffix) {
        if (on) {
            loadSpriteTextureAddSuffix(selectedSuffix, selectedFileName.c_str(), selectedAsync);
        } else {
            loadSpriteTextureRemoveSuffix(selectedSuffix, selectedAsync);
        }
    }
    if (showSelectedFrameOnSelect) showSelectedFrame(on);
    // Switching off means white and full opacity, not the colour and opacity the node had before
    // the effect.
    if (colorEffect) setColor2(on ? selectedColor : Color3B::WHITE);
    if (opacityEffect) setOpacity2(on ? selectedOpacity : 255);
}

// The handler is called on every call, also when the state does not change. Deselecting leaves
// toggleSelectedObj as it is; the next exclusive selection replaces it.
void RVBase::setIsSelected(bool selected) {
    isSelected = selected;
    setEffect(selected);
    if (selected && toggleSelect && toggleExclusive) {
        // The recursion ends after one step, since a call with false does not enter this branch.
        // The previous toggle's handler therefore runs before this node's own.
        if (toggleSelectedObj && toggleSelectedObj != this) toggleSelectedObj->setIsSelected(false);
        toggleSelectedObj = this;
    }
    doEventSelected(nodeInstance());
}

// The four corner sprites are made on the first call, even one that hides them, and then only
// shown or hidden. The first slot stands for all: it is null exactly when none is kept.
void RVBase::showSelectedFrame(bool show) {
    Node* node = nodeInstance();
    if (!selectedFrameSprites[0]) {
        for (int i = 0; i < 4; ++i) {
            stage::Sprite* sprite = stage::Sprite::create(kSelectedFrameFile);
            if (!sprite) {
                stage::log(stage::kLogWarn, "RVBase", "selection frame picture %s is missing",
                           kSelectedFrameFile);
                // All or none: the loop further down uses the four pointers without a test, and an
                // empty first slot makes the next call try again.
                for (stage::Sprite*& made : selectedFrameSprites) {
                    if (made) {
                        made->removeFromParent();
                        made->release();
                        made = nullptr;
                    }
                }
                return;
            }
            // One picture serves all corners by mirroring. The order is top left, top right,
            // bottom right, bottom left, and resetSelectedFramePos places them by the same
            // indices.
            sprite->setFlipX(i == 1 || i == 2);
            sprite->setFlipY(i == 2 || i == 3);
            // This reference belongs to the array, so the pointers stay valid even if the node
            // drops its children; the destructor releases it.
            sprite->retain();
            selectedFrameSprites[i] = sprite;
            node->addChild(sprite);
        }
    }
    // Visibility is set before the positions because resetSelectedFramePos does nothing for a
    // hidden frame.
    for (stage::Sprite* sprite : selectedFrameSprites) sprite->setVisible(show);
    resetSelectedFramePos();
}

void RVBase::resetSelectedFramePos() {
    if (!selectedFrameSprites[0] || !selectedFrameSprites[0]->isVisible()) return;
    Rect r = getContentRectNotTransform();
    float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    selectedFrameSprites[0]->setPosition(x, y + h);
    selectedFrameSprites[1]->setPosition(x + w, y + h);
    selectedFrameSprites[2]->setPosition(x + w, y);
    selectedFrameSprites[3]->setPosition(x, y);
}

// The suffix pointer is kept as it is and must stay valid while it is set; extra is copied, and a
// null extra keeps the earlier file name. A null suffix switches the picture change off.
void RVBase::setSelectedSpriteSuffix(const char* suffix, const char* extra, bool async) {
    selectedSuffix = suffix;
    if (extra) selectedFileName = extra;
    selectedAsync = async;
}

void RVBase::setDisabledSpriteSuffix(const char* suffix, const char* extra) {
    disabledSuffix = suffix;
    if (extra) disabledFileName = extra;
}

// The selected suffix and the selection frame are not touched, so a node with a suffix still has a
// pressed look afterwards.
void RVBase::noClickMoveEffect() {
    moveEffect = false;
    clickEffect = false;
    selectedColor = Color3B::WHITE;
    selectedOpacity = 255;
    opacityEffect = false;
    colorEffect = false;
}

void RVBase::defaultClickMoveEffect() {
    moveEffect = true;
    clickEffect = true;
    selectedColor = Color3B(166, 166, 166);
    selectedOpacity = 180;
    opacityEffect = true;
    colorEffect = true;
}

// Without withEvents only the transform, visibility, touch rectangle, selection and the general
// switches are copied; handlers, touch settings, effects and pinch limits of the destination stay.
// A null on either side copies nothing.
void RVBase::copyProperties(RVBase* source, RVBase* destination, bool withEvents) {
    if (!source || !destination) return;
    stage::Ref* target = source->handlers.get();
    // 1. handlers, through the setters (clickAble and moveAble follow a target)
    if (withEvents) {
        destination->setOnTouchAble(target, source->onTouchAble);
        destination->setOnClick(target, source->onClick);
        destination->setOnDblClick(target, source->onDblClick);
        destination->setOnMoveEnded(target, source->onMoveEnded);
        destination->setOnTouchEnded(target, source->onTouchEnded);
        destination->setOnMoving(target, source->onMoving);
        destination->setOnBeforeMoving(target, source->onBeforeMoving);
        destination->setOnWillMoveTo(target, source->onWillMoveTo);
    }
    // 2. transform and visibility
    Node* from = source->nodeInstance();
    Node* to = destination->nodeInstance();
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotation(from->getRotation());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
    to->setVisible(from->isVisible());
    // 3. touch properties
    if (withEvents) {
        // These follow the handler setters, which may have changed clickAble and moveAble, so that
        // the source's own flags win.
        destination->moveAble = source->moveAble;
        destination->moveAbleX = source->moveAbleX;
        destination->moveAbleY = source->moveAbleY;
        destination->clickAble = source->clickAble;
        destination->touchPriority = source->touchPriority;
        destination->swallowTouches = source->swallowTouches;
        destination->moveEffect = source->moveEffect;
        destination->clickEffect = source->clickEffect;
        destination->selectedColor = source->selectedColor;
        destination->selectedOpacity = source->selectedOpacity;
        destination->colorEffect = source->colorEffect;
        destination->opacityEffect = source->opacityEffect;
    }
    // 4. the custom touch rectangle, when the source has one
    if (source->customTouchRectEnabled) {
        destination->setCustomizeTouchRect(source->customizeTouchRect, source->customTouchRectInNodeSpace);
    }
    // 5. selection look and state
    destination->toggleSelect = source->toggleSelect;
    destination->toggleExclusive = source->toggleExclusive;
    destination->showSelectedFrameOnSelect = source->showSelectedFrameOnSelect;
    destination->setSelectedSpriteSuffix(source->selectedSuffix, source->selectedFileName.c_str(), false);
    // The source's onSelected is copied only further down, so it is not called for this step. With
    // an exclusive toggle, a selected source hands its place over: the destination becomes the
    // selected toggle and the one before it is deselected.
    destination->setIsSelected(source->isSelected);
    // 6. pinch
    if (withEvents) {
        destination->pinchScaleAble = source->pinchScaleAble;
        destination->minPinchScale = source->minPinchScale;
        destination->maxPinchScale = source->maxPinchScale;
        destination->pinchRotateAble = source->pinchRotateAble;
        destination->setOnSelected(target, source->onSelected);
    }
    // 7. the remaining switches and user values
    destination->enabled = source->enabled;
    destination->userData2 = source->userData2;
    destination->invisibleTouchAble = source->invisibleTouchAble;
    destination->relativeMove = source->relativeMove;
    destination->userTag = source->userTag;
}

// ---------------------------------------------------------------- saved state

void RVBase::saveCurrentPosition() { savedPosition = nodeInstance()->getPosition(); }

// A duration above zero travels there by an action, while zero or less sets the value at once.
// Actions already running are not stopped and may go on changing the node. The scale and rotation
// versions work the same way.
void RVBase::restoreSavedPosition(float duration) {
    Node* node = nodeInstance();
    if (duration > 0) {
        node->runAction(stage::MoveTo::create(duration, savedPosition));
    } else {
        node->setPosition(savedPosition);
    }
}

void RVBase::saveCurrentScale() {
    savedScaleX = nodeInstance()->getScaleX();
    savedScaleY = nodeInstance()->getScaleY();
}

void RVBase::restoreSavedScale(float duration) {
    Node* node = nodeInstance();
    if (duration > 0) {
        node->runAction(stage::ScaleTo::create(duration, savedScaleX, savedScaleY));
    } else {
        node->setScaleX(savedScaleX);
        node->setScaleY(savedScaleY);
    }
}

void RVBase::saveCurrentRotate() { savedRotate = nodeInstance()->getRotation(); }

void RVBase::restoreSavedRotate(float duration) {
    Node* node = nodeInstance();
    if (duration > 0) {
        node->runAction(stage::RotateTo::create(duration, savedRotate));
    } else {
        node->setRotation(savedRotate);
    }
}

void RVBase::saveCurrentZOrder() { savedZOrder = nodeInstance()->getLocalZOrder(); }

void RVBase::restoreSavedZOrder() { nodeInstance()->setLocalZOrder(savedZOrder); }

// Each node keeps a single saved flag of its own, so a second save overwrites the first.
void RVBase::saveCurrentEnabled(bool recursive) {
    savedEnabled = enabled;
    if (recursive) forEachRVBaseChild([](RVBase* child) { child->saveCurrentEnabled(true); });
}

// Use the same recursive value as for the save: a child that was not saved then gets whatever its
// savedEnabled holds. The flag is written directly, not through setEnabled.
void RVBase::restoreSavedEnabled(bool recursive) {
    enabled = savedEnabled;
    if (recursive) forEachRVBaseChild([](RVBase* child) { child->restoreSavedEnabled(true); });
}

// ---------------------------------------------------------------- actions

void RVBase::runActionRotateForever(float duration) {
    // A full turn ends at the angle it began with, so the repetition shows no jump.
    nodeInstance()->runAction(stage::RepeatForever::create(stage::RotateBy::create(duration, 360)));
}

void RVBase::runActionScaleTo(float duration, float scale) {
    nodeInstance()->runAction(stage::ScaleTo::create(duration, scale));
}

void RVBase::runActionScaleTo(float duration, float scaleX, float scaleY) {
    nodeInstance()->runAction(stage::ScaleTo::create(duration, scaleX, scaleY));
}

void RVBase::runActionMoveTo(float duration, const Point& target, float delay) {
    stage::FiniteTimeAction* move = stage::MoveTo::create(duration, target);
    if (delay > 0) move = stage::Sequence::create(stage::DelayTime::create(delay), move);
    nodeInstance()->runAction(move);
}

void RVBase::runActionMoveTo(float duration, float x, float y, float delay) {
    runActionMoveTo(duration, Point(x, y), delay);
}

void RVBase::runActionMoveIn(float duration, const Point& offset, float delay) {
    Node* node = nodeInstance();
    // The position at the time of the call is taken as the goal, so a second call before the first
    // has ended would settle on a point along the way.
    Point home = node->getPosition();
    // The node waits displaced and hidden. At (100, 50) with an offset of (0, 200) it jumps to
    // (100, 250), becomes visible after the delay and slides back to (100, 50).
    node->setPosition(home + offset);
    node->setVisible(false);
    node->runAction(stage::Sequence::create(stage::DelayTime::create(delay), stage::Show::create(),
                                            stage::MoveTo::create(duration, home)));
}

void RVBase::runActionMoveOut(float duration, const Point& offset, float delay) {
    Node* node = nodeInstance();
    Point home = node->getPosition();
    // The last move takes no time and puts the node back where it was, ready to be shown again. It
    // comes after Hide so that the jump is not seen.
    node->runAction(stage::Sequence::create(stage::DelayTime::create(delay),
                                            stage::MoveTo::create(duration, home + offset),
                                            stage::Hide::create(), stage::MoveTo::create(0, home)));
}

void RVBase::runActionDelayRemove(float delay) {
    // The removal has to be the last step: its cleanup stops the node's actions, this sequence
    // included.
    nodeInstance()->runAction(
        stage::Sequence::create(stage::DelayTime::create(delay), RVActionRemove::create()));
}
