// The scene-graph node: a transform (position, anchor point, content size,
// scale, rotation), visibility, opacity and colour, an ordered list of
// children it retains, and shortcuts to the director's action manager and
// scheduler for itself. Drawing goes through visit/draw with the renderer;
// with no renderer (logic tests) visit still walks the tree. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Handlers.h"
#include "stage/base/Ref.h"
#include "stage/base/Vector.h"
#include "stage/core/Scheduler.h"

namespace stage {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    /// Tag of nodes and actions that were given none.
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // Transform. Rotation is in degrees, clockwise positive.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Anchor in fractions of the content size ((0.5, 0.5) is the centre).
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    /// The anchor in points of the content size.
    const Point& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    /// When true the position places the node's bottom-left corner rather
    /// than its anchor (rotation and scale still pivot about the anchor).
    /// Layers and scenes ignore the anchor for positioning by default.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    /// The x scale (meaningful as a single scale when x and y agree).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Opacity and colour are the node's own (not inherited by children);
    // drawing nodes apply them to what they draw.
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return color_; }

    // Identity and user values.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Retained; released when replaced or when the node is destroyed.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // Children. Ordered by local z-order, ties by order of arrival (a
    // reorder counts as a new arrival). A child added to a running parent
    // gets onEnter and onEnterTransitionDidFinish at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const Vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Removes the node from its parent with clean-up.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    /// Sets the node's z-order, reordering it within its parent.
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    /// The stamp that orders siblings of equal z-order (later arrivals come later).
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    /// Sorts the children when an addition or reorder left them unsorted.
    void sortAllChildren();

    // Life cycle on the running scene, propagated to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    /// Stops the actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();

    // Transforms and conversions (points).
    virtual AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    /// Like convertToNodeSpace, relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;
    /// The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // Actions and scheduled callbacks of a node that is not running wait
    // (paused) until it enters the stage; leaving the stage pauses them.
    // Actions (through the director's action manager).
    /// Runs the action on this node; returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Scheduling (through the director's scheduler). Interval in seconds; a
    // callback with repeat r fires r + 1 times; kRepeatForever never stops.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void unscheduleAllSelectors();
    /// Calls update(dt) on every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Pauses or resumes this node's actions and scheduled callbacks.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing. visit() draws the children below z 0, then the node, then the
    // others, each with its transform concatenated onto the parent's world
    // transform. Nodes that draw override draw(); nodes that clip or compose
    // override visit(). The renderer may be null (nothing is drawn).
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer* renderer, const AffineTransform& transform);

protected:
    Node();
    /// Called when the node's transform inputs change.
    void markTransformDirty() { transformDirty_ = true; }
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    Point position_;
    Point anchorPoint_;
    Point anchorPointInPoints_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;

    int tag_ = kInvalidTag;
    std::string name_;
    Ref* userObject_ = nullptr;  // retained

    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    Node* parent_ = nullptr;  // not retained: the parent owns this node
    Vector<Node*> children_;  // retained
    bool reorderChildDirty_ = false;
    bool running_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace stage
