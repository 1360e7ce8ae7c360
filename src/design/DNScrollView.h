// DNScrollView: the design scene's paged scroller, a clipped window of
// `viewSize` onto a row (horizontal) or column (vertical) of pages held by a
// container node whose position is the scroll offset. The player drags it;
// with paging a drag of more than 30 points snaps to the next or previous
// page, without paging it decelerates by 0.95 per frame; while dragging with
// bounce the offset may go 100 past the limits. Pages are laid out once, as
// they are added through addChild. It registers one targeted touch handler
// that does not swallow, so the pages' own nodes get the same touches. The
// view owns the container and the pages (retained in `pages` and through the
// scene graph); the delegate is not retained. Main (GL) thread only.
#pragma once

#include "design/DNScrollViewDelegate.h"
#include "stage/base/Vector.h"
#include "stage/core/Layer.h"

enum eScrollDirection {
    kScrollDirectionHorizontal = 1,
    kScrollDirectionVertical = 2,
};

class DNScrollView : public stage::Layer {
public:
    /// A paging drag past this many points changes the page.
    static constexpr float kPagingThreshold = 30.0f;
    /// How far past the limits a bouncing drag may go (points).
    static constexpr float kBounceDistance = 100.0f;
    static constexpr float kDeceleration = 0.95f;
    static constexpr float kStopSpeed = 0.1f;
    /// Absorbs rounding in the page count: content exactly k windows long is k pages.
    static constexpr float kPageCountSlack = 10.0f;
    /// The scissor box is this much larger than the window on every side (pixels).
    static constexpr float kClipMargin = 4.0f;

    /// A view of `size` (also its content size) scrolling in `direction`, with
    /// `spacing` between pages. `container` (may be null: a new layer) holds
    /// the pages; `delegate` may be null. Null when initialisation fails.
    static DNScrollView* create(const stage::Size& size, eScrollDirection direction, float spacing,
                                DNScrollViewDelegate* delegate, stage::Node* container);
    ~DNScrollView() override;

    /// Lays the node out as the next page and adds it to the container (the
    /// container itself goes to the view unchanged). The first two pass the
    /// node's own z-order and tag on.
    void addChild(stage::Node* node) override;
    void addChild(stage::Node* node, int zOrder) override;
    void addChild(stage::Node* node, int zOrder, int tag) override;
    /// The container's child with the tag.
    stage::Node* getChildByTag(int tag) const;
    /// Removes the pages without clean-up.
    void removeAllChildren();
    /// Removes the pages, empties the content and goes back to offset (0, 0) at once.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// Pages in the content (at least 1).
    int getPageCount() const;
    /// Goes to the page (clamped into [1, page count]) over `duration` seconds.
    void setScrollToPage(int page, float duration);
    /// Clamps the offset into the limits (widened by 100 while dragging with
    /// bounce) and moves there; at once below 0.05 s, else animated, ending
    /// with didEndDecelerating.
    void setContentOffsetWithDuration(const stage::Point& offset, float duration);
    stage::Point getMinScrollOffset() const;
    stage::Point getMaxScrollOffset() const;
    stage::Point getContentOffset() const;
    /// Re-clamps the offset, ends the animation and tells the delegate.
    void didEndDecelerating();
    /// One frame of deceleration.
    void decelerationScrollToRest(float dt);
    void stopDecelerationScroll();
    bool isDecelerating() const;
    /// Whether the touch lies inside the window on screen.
    bool testTouchIsInScrollView(stage::Touch* touch) const;

    /// The dispatcher priority of the view's handler; applied at once when registered.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority; }

    // Engine overrides.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;
    /// Draws inside the window (plus the margin) with the scissor test when clipping.
    void visit(stage::Renderer* renderer, const stage::AffineTransform& parentTransform) override;

    // Public state; the flags are set directly by the owner after creation.
    stage::Size viewSize{200, 200};
    eScrollDirection direction = kScrollDirectionHorizontal;
    float spacing = 0;
    stage::Node* container = nullptr;          // a child of the view
    DNScrollViewDelegate* delegate = nullptr;  // not retained
    stage::Vector<stage::Node*> pages;         // retained
    bool scrollEnabled = true;
    bool pagingEnabled = false;
    bool bounceable = true;
    bool clipToBounds = true;
    /// Read by the owner: items inside may react to clicks.
    bool itemsClickable = true;
    int currentPage = 1;
    /// Extent of the laid-out pages.
    stage::Size contentSize;
    stage::Point targetOffset;
    bool tracking = false;
    bool animating = false;
    /// The last drag step along the scroll axis; the deceleration speed.
    float lastDelta = 0;
    stage::Point lastPoint;
    stage::Point startPoint;

protected:
    DNScrollView() = default;
    bool initWithView(const stage::Size& size, eScrollDirection scrollDirection, float pageSpacing,
                      DNScrollViewDelegate* scrollDelegate, stage::Node* pageContainer);
    /// Moves back inside the limits in 0.2 s when the offset lies more than 1 point past them.
    bool pullBackIfOutside();

    int touchPriority = 0;
    bool touchRegistered = false;
};
