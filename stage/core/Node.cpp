/*
 * Keeps a tree of nodes, passes stage events and drawing down it, and turns each node's placement
 * into matrices. Additions and reorders go through insertChild, which keeps siblings in drawing
 * order, and visit relies on that order. A child entering gets onEnter and then
 * onEnterTransitionDidFinish; one leaving gets onExitTransitionDidStart, onExit and, if asked,
 * cleanup. The running_ flag decides whether new children enter at once and whether new actions
 * and callbacks start paused.
 */
#include "stage/core/Node.h"

#include <algorithm>
#include <cmath>

#include "stage/actions/Action.h"
#include "stage/actions/ActionManager.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/core/Director.h"
#include "stage/input/Touch.h"

namespace stage {

namespace {

// Stamps every addition and reorder, so that siblings of equal z-order keep
// the order in which they arrived. Process-wide; it only ever grows.
uint64_t s_globalOrderOfArrival = 0;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// Orders by z first and by arrival stamp second. insertChild gives each child a fresh stamp, so
// two siblings never compare equal and the order is fully determined.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Nodes alive in the process, for leak checks (the host's soak). Main thread
// only, like every node.
size_t s_liveNodes = 0;

}  // namespace

Node::Node() { ++s_liveNodes; }

size_t Node::getLiveCount() { return s_liveNodes; }

Node* Node::create() { return makeAutoreleased(new Node(), &Node::init); }

bool Node::init() { return true; }

Node::~Node() {
    --s_liveNodes;
    // Leave no registration behind: the scheduler and the action manager keep
    // raw target pointers.
    actionManager()->removeAllActionsFromTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    // A child can outlive this node if something else retains it, so its parent pointer is cleared
    // before the list lets go of it.
    for (Node* child : children_) {
        child->parent_ = nullptr;
    }
    children_.clear();
    STAGE_SAFE_RELEASE(userObject_);
}

// ---------------------------------------------------------------- transform

void Node::setPosition(const Point& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    // Derived from both anchor and size, so setContentSize repeats this calculation: anchor (0.5,
    // 0.5) on a 200 x 100 node gives (100, 50).
    anchorPointInPoints_ = Point(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    anchorPointInPoints_ = Point(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) { visible_ = visible; }
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }
void Node::setColor(const Color3B& color) { color_ = color; }

void Node::setUserObject(Ref* object) {
    // Retaining before releasing matters when the same object is set again: the release could
    // otherwise drop its last reference.
    STAGE_SAFE_RETAIN(object);
    STAGE_SAFE_RELEASE(userObject_);
    userObject_ = object;
}

AffineTransform Node::getNodeToParentTransform() const {
    // The cached matrix depends only on this node's own fields, so moving a parent does not
    // invalidate it. Any code that writes one of those fields directly must call
    // markTransformDirty.
    if (transformDirty_) {
        // position * rotation * scale * (-anchor): rotation and scale pivot
        // about the anchor; the anchor lands on the position unless ignored,
        // in which case the bottom-left corner does.
        Point placed = position_;
        // The shift is by the unscaled anchor, so the corner sits exactly on the position only
        // while the node is unscaled and unrotated; otherwise it moves around the fixed pivot.
        if (ignoreAnchorPointForPosition_) placed += anchorPointInPoints_;
        float cosR = 1;
        float sinR = 0;
        if (rotation_ != 0) {
            // Clockwise positive with y up.
            float radians = degreesToRadians(rotation_);
            cosR = std::cos(radians);
            sinR = std::sin(radians);
        }
        float a = cosR * scaleX_;
        // The minus makes positive angles turn clockwise: at 90 degrees and scale 1 the node's x
        // axis (1, 0) maps to (a, b) = (0, -1), pointing down.
        float b = -sinR * scaleX_;
        float c = sinR * scaleY_;
        float d = cosR * scaleY_;
        const Point& ap = anchorPointInPoints_;
        // The translation subtracts the scaled and rotated anchor so that the anchor lands on
        // placed. With placed (300, 200), anchor (100, 50) and scale 2 it is (100, 100), and the
        // anchor maps to (2 * 100 + 100, 2 * 50 + 100) = (300, 200).
        transform_ = AffineTransform::make(a, b, c, d, placed.x - (a * ap.x + c * ap.y),
                                           placed.y - (b * ap.x + d * ap.y));
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Walks up to the root, applying the nearest parent first. World matrices are not cached, so
    // each conversion costs one step per ancestor.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ----------------------------------------------------------------- children

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The shorter overloads pass on the child's current z-order and tag, so both survive a plain
// addChild. They tolerate null only to let the assertion in the full overload report it.
void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    STAGE_ASSERT(child != nullptr, "addChild of null");
    STAGE_ASSERT(child->parent_ == nullptr, "child already has a parent");
    STAGE_ASSERT(child != this, "a node cannot be its own child");
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // The parent is set before the callbacks, so a child's onEnter can already use getParent and
    // world conversions.
    child->parent_ = this;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    // The binary search below needs a sorted list, so any pending sort is done first.
    sortAllChildren();
    // Both sort keys must be set before the search, which compares them. The child must not be in
    // the list at this point, or changing its keys would break the order; reorderChild erases it
    // first for that reason.
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++s_globalOrderOfArrival;
    // The newest arrival goes after every sibling of lower or equal z-order.
    auto at = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    // With siblings at z 0, 0 and 5, a new child at z 0 goes in at index 2, after its equals and
    // before the 5.
    children_.insert(static_cast<size_t>(at - children_.begin()), child);
}

void Node::sortAllChildren() {
    if (!reorderChildDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), drawsBefore);
    reorderChildDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only; with duplicate tags, the first in list order is returned.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // A node belonging to another parent is silently ignored, so detachChild only receives
    // children of this node.
    if (child == nullptr || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child == nullptr) {
        log(kLogDebug, "Node", "removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The exit callbacks and cleanup run while the child is still attached, so they can reach the
    // parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Erasing comes last because the list may hold the final reference; child must not be touched
    // after it.
    children_.eraseObject(child);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Detach from a snapshot: the children stay alive until the loop ends
    // even if a callback removes a sibling.
    Vector<Node*> old;
    // After the swap children_ is empty, so a child added by a callback goes into the new list and
    // is not removed by this loop.
    old.swap(children_);
    for (Node* child : old) {
        // A sibling that a callback has already removed is no longer running, so it is not made to
        // exit twice.
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

// Only the place in the list changes: the child neither exits nor enters, and its actions and
// callbacks carry on.
void Node::reorderChild(Node* child, int localZOrder) {
    STAGE_ASSERT(child != nullptr && child->parent_ == this, "reorderChild of a node that is not a child");
    // A reordered child arrives anew: among siblings of its new z-order it comes last.
    child->retain();
    // The list may hold the only reference, so the extra retain keeps the child alive between
    // erase and insert.
    children_.eraseObject(child);
    insertChild(child, localZOrder);
    child->release();
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_ != nullptr) {
        parent_->reorderChild(this, localZOrder);
    } else {
        // Without a parent there is nothing to sort; the stored value is what a plain addChild
        // uses later.
        localZOrder_ = localZOrder;
    }
}

// --------------------------------------------------------------- life cycle

void Node::onEnter() {
    // Running first, so that a child added by a child's onEnter enters at once.
    running_ = true;
    // Looping over a copy lets a child's onEnter add or remove siblings without disturbing the
    // iteration.
    Vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        // The parent test skips a child that an earlier callback removed. One added meanwhile is
        // not in the copy, but addChild has already made it enter.
        if (child->parent_ == this) child->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // This node pauses before its children do, the reverse of onEnter, where children resume
    // first. Clearing running_ before the loop means that a child added during it does not enter.
    pauseSchedulerAndActions();
    running_ = false;
    Vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        if (child->parent_ == this) child->onExit();
    }
}

// Covers the whole subtree, running or not, and leaves the tree itself intact. Unlike a pause it
// drops the registrations, so a node added again later has to start its actions and callbacks
// afresh.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    Vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        child->cleanup();
    }
}

// ------------------------------------------------------------------ actions

Action* Node::runAction(Action* action) {
    STAGE_ASSERT(action != nullptr, "runAction of null");
    // On a node off the stage the action is added paused; onEnter resumes it.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action != nullptr) actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --------------------------------------------------------------- scheduling

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0, kRepeatForever, 0); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    STAGE_ASSERT(selector != nullptr, "schedule of a null selector");
    // The last argument has the same effect as for actions: callbacks scheduled before the node
    // enters wait for onEnter.
    scheduler()->schedule(selector, this, interval, repeat, delay, !running_);
}

// Repeat 0 means 0 + 1 = 1 call, made once the delay has passed.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { scheduler()->unschedule(selector, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return scheduler()->isScheduled(selector, this); }

void Node::unscheduleAllSelectors() { scheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Node::update is virtual, so calling through this member pointer reaches a subclass's
    // override.
    scheduler()->scheduleUpdate(schedule_selector(Node::update), this, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// ------------------------------------------------------------------ drawing

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, but stays running, so its actions and callbacks
    // continue.
    if (!visible_) return;
    // The split below stops at the first child with z of 0 or more, which is right only for a
    // sorted list. Children at z -2, -1, 0 and 3 give two visits, this node's draw, then two more
    // visits.
    sortAllChildren();
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    size_t i = 0;
    for (; i < children_.size(); ++i) {
        Node* child = children_.at(i);
        if (child->localZOrder_ >= 0) break;
        child->visit(renderer, world);
    }
    draw(renderer, world);
    // Carries on from the index where the first loop stopped, so each child is visited once.
    for (; i < children_.size(); ++i) {
        children_.at(i)->visit(renderer, world);
    }
}

void Node::draw(Renderer*, const AffineTransform&) {}

}  // namespace stage
