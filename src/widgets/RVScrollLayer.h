// RVScrollLayer: a strip of items dragged along one axis, paged (a drag of
// more than 100 points turns one page, less snaps back) or free (follows the
// finger, flings, rubber-bands and bounces past its ends). The layer itself is
// the moving node: its position along the axis is the scroll offset and the
// items' nodes are its children. It loads item textures page by page, keeps
// optional previous/next buttons and a page indicator in step, reports
// clicks, page changes and the end of every scroll, and lets the owner drag
// single items out after a 0.3 s hold. RVHScrollLayer and RVVScrollLayer
// choose the axis.
// Ownership: the items are retained and their nodes are children; the scroll
// buttons are retained and live in the given parent (removeScrollButton takes
// them out; a destroyed layer leaves them hidden and inert); backgrounds are
// children; the track bar is retained; the handler target is not.
// Main (GL) thread only; all motion is engine actions on the layer.
#pragma once

#include <cstdint>
#include <string>

#include "framework/nodes/RVHandlerTarget.h"
#include "framework/nodes/RVLayer.h"
#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Vector.h"
#include "widgets/RVScrollItem.h"

namespace stage {
class FiniteTimeAction;
class LayerGradient;
class Touch;
}  // namespace stage
class RVSprite;
class RVTrackBar;

/// Page change: (layer, new page, old page).
using SEL_RVPageChangeHandler = void (stage::Ref::*)(stage::Node*, int, int);
/// Scroll stopped: (layer).
using SEL_RVScrollStopedHandler = void (stage::Ref::*)(stage::Node*);

#define rvpagechange_selector(method) STAGE_SELECTOR(SEL_RVPageChangeHandler, method)
#define rvscrollstoped_selector(method) STAGE_SELECTOR(SEL_RVScrollStopedHandler, method)

class RVScrollLayer : public RVLayer {
public:
    /// Tags of the scroll buttons and of the pending item-drag action.
    static constexpr int kScrollButtonLeftTag = -10001;
    static constexpr int kScrollButtonRightTag = -10002;
    static constexpr int kItemDragActionTag = 19123;
    /// Tag of the layer's own scroll motions.
    static constexpr int kScrollActionTag = 19124;
    /// A drag longer than this turns a page (points).
    static constexpr float kPageTurnDistance = 100.0f;
    /// Hold time before an item drag starts (seconds) and the movement that makes it a scroll (points).
    static constexpr float kItemDragHold = 0.3f;
    static constexpr float kItemDragSlop = 10.0f;

    ~RVScrollLayer() override;

    /// Registers scroll, list and page views with the JSON layout loader
    /// (RVLayoutKinds); called once at start-up, again harmlessly.
    static void registerLayoutKinds();

    // ---- Operations introduced by the scroll layer (slot order).
    /// The items of `page` (first .. last, -1 when none) and the offset of the first one.
    virtual void getPageItems(float page, int* first, int* last, float* offset);
    /// Calls onScrollStoped(layer) when set.
    virtual void doEventScrollStoped(stage::Node* node);
    virtual bool isHScrollbox() = 0;
    /// The position that scrolls past items 0 .. index (extent plus spacing
    /// each), clamped into the position range.
    virtual float getItemScrollPosition(int index) = 0;
    // (The fades and the hit test below override RVLayer's and RVBase's.)
    void runActionFadeIn(float duration, float delay = 0, bool evenIfHidden = false, int depth = 0,
                         bool stopFirst = false) override;
    void runActionFadeOut(float duration, float delay = 0, bool hideAtEnd = false, int depth = 0,
                          bool stopFirst = false) override;
    /// Against the custom touch rectangle in the parent's space (or world space),
    /// so the touch area stays put while the layer moves; else the content rectangle.
    bool containsTouchLocation(stage::Touch* touch) override;

    // ---- Engine and RVBase overrides.
    /// Shows or hides the scroll buttons with the layer.
    void setVisible(bool visible) override;
    /// Shows the first page once (loading its textures in the background).
    void onEnter() override;
    /// Touch start: stops any glide under the finger.
    void doEventTouchAble(stage::Node* node, void* data) override;
    /// The drag along the axis, stiffer the further it is beyond an end (rubber band).
    bool doEventWillMoveTo(stage::Node* node, void* data) override;
    /// The release: updateScrollPosition with the touch's total movement and duration.
    void doEventMoveEnded(stage::Node* node, void* data) override;

    // ---- Creation and filling.
    /// Lays the items out along the strip inside `scrollRect` (parent space).
    /// `touchRect` null means scrollRect. Items get the press effect (none when
    /// opacity 255 and white), clickability and touch priority one below the
    /// layer's; with `itemTouchRects`, layer items get a touch rectangle across
    /// the whole touch area. False (and an empty strip) with no items.
    bool initWithItems(const stage::Vector<RVScrollItem*>& items, const stage::Rect& scrollRect,
                       const stage::Rect* touchRect, bool lazyLoad, stage::Ref* target,
                       SEL_RVTouchHandler onClick, uint8_t pressedOpacity, const stage::Color3B& pressedColor,
                       bool clickable, bool itemTouchRects, bool clip, float spacing, bool draggableItems);
    /// Items from the layer's current framework children (the layout loader's
    /// path: it sets the content size, position and `paged` first). Children
    /// without an RVBase are left in place but are not items.
    bool initWithSubNodes(bool clip);

    // ---- Paging and position.
    /// Wraps or clamps the page, moves there (0.3 s bounce when animated),
    /// lazily loads, updates buttons, indicator and onPageChange.
    void showPage(float page, bool loadTextures, bool animated);
    void showPrevPage();
    void showNextPage();
    void showCurrPage(bool animated);
    void showLast(bool loadTextures, bool animated);
    void showPageAndHideOther(float page);
    void loadFirstPageOnce(bool loadTextures, bool animated);
    /// The current page when paged, otherwise the (fractional) page of the position.
    float getCurrentPage();
    float getPageCount() const { return pageCount; }
    int getCurrentPageFirstItem();
    /// The (fractional) page of a position, capped at pageCount - 1.
    float getPageFromPosition(float position);
    float getMinPosition();
    float getMaxPosition();
    /// Loads and shows the items of the page and its neighbours and hides the
    /// rest (their textures stay); `load` is passed to loadSpriteTexture as its
    /// background-load flag.
    void lazyLoadPage(float page, bool load);
    /// The release step: paged turn or snap, or fling / bounce / stop (free).
    /// `distance` is the drag along the axis (points), `durationMs` its length.
    void updateScrollPosition(float distance, long long durationMs);

    // ---- Configuration.
    void setScrollRect(const stage::Rect& rect);
    const stage::Rect& getScrollRect() const { return scrollRect; }
    void setTouchRect(const stage::Rect& rect);
    const stage::Rect& getTouchRect() const { return touchRect; }
    void setScrollContentLength(float length);
    void refreshScrollContent();
    float getContentWidth() const { return contentWidth; }
    float getContentHeight() const { return contentHeight; }
    /// The scrolling switch.
    void setIsPageScrollAni(bool on) { scrollingEnabled = on; }
    bool getIsPageScrollAni() const { return scrollingEnabled; }
    void setPaged(bool on) { paged = on; }
    bool isPaged() const { return paged; }
    bool isLazyLoad() const { return lazyLoad; }
    /// With `limit`, the layer's movable rectangle is the range widened by
    /// `after` below and `before` above; no rubber band, no overshoot.
    void setLimitScroll(bool limit, float before, float after);
    bool isLimitScroll() const { return limitScroll; }
    void pauseScroll();
    /// Scrolling comes back 0.1 s later.
    void resumeScroll();
    bool isScrollPaused() const { return scrollPaused; }
    void setFirstPageLoaded(bool loaded) { firstPageLoaded = loaded; }
    bool isFirstPageLoaded() const { return firstPageLoaded; }
    /// Borrowed texts (the caller keeps them alive), given to every item laid out later.
    void setSpriteItemSelectedSuffix(const char* separator, const char* suffix);
    /// Retained; count and selection follow the pages; visible only with more than one page.
    void setPageChangedTrackbar(RVTrackBar* bar);
    RVTrackBar* getPageChangedTrackbar() const { return pageTrackBar; }
    const stage::Point& getMargin() const { return margin; }
    void setMargin(const stage::Point& m) { margin = m; }
    bool isItemDragging() const { return itemDragging; }
    bool isDraggableItems() const { return draggableItems; }

    // ---- Items and selection.
    const stage::Vector<RVScrollItem*>& getItems() const { return items; }
    /// Null outside the list.
    RVScrollItem* getItem(int index) const;
    int getItemCount() const { return static_cast<int>(items.size()); }
    void setSelectedItem(int index);
    int getSelectedItem() const { return selectedItem; }
    int getPreSelectedItem() const { return preSelectedItem; }

    // ---- Handlers: a non-null target replaces the one target; the function is always stored.
    void setOnClick(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnPageChange(stage::Ref* target, SEL_RVPageChangeHandler handler);
    void setOnDragBegan(stage::Ref* target, SEL_RVTouchQuery handler);
    void setOnDragMoving(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnDragEnded(stage::Ref* target, SEL_RVTouchHandler handler);
    void setOnScrollStoped(stage::Ref* target, SEL_RVScrollStopedHandler handler);
    /// Item handlers an owner attaches to items (target: this layer) to make them draggable.
    void onItemTouchAble(stage::Node* item, void* touch);
    void onItemMoving(stage::Node* item, void* event);
    void onItemTouchEnded(stage::Node* item, void* event);
    /// The items' click handler: touches outside touchRect are ignored.
    void onItemClick(stage::Node* item, void* touch);

    // ---- Buttons and backgrounds.
    /// Left (tag -10001) and right (-10002) buttons in `parent` (null: the
    /// layer's parent) at z-order 9999; a button at (0, 0) is placed at the
    /// window's edge. False when a picture does not load.
    bool showScrollButton(const char* leftFile, const char* rightFile, float scale, const char* soundKey,
                          stage::Node* parent, float leftX, float leftY, float rightX, float rightY,
                          stage::Ref* target, SEL_RVTouchHandler handler);
    void removeScrollButton();
    void setScrollButtonVisible(bool visible);
    /// Shows the buttons that have somewhere to go from `position`.
    void scrollButtonVisible(float position);
    RVSprite* getScrollButtonLeft() const { return scrollButtonLeft; }
    RVSprite* getScrollButtonRight() const { return scrollButtonRight; }
    /// Replaces the background node (z-order -1000); null removes it.
    void setBackground(RVBase* node, float x, float y);
    RVBase* getBackground() const { return background; }
    void setBackgroundColor(const stage::Color4B& color);
    void setBackgroundGradientColor(const stage::Color4B& start, const stage::Color4B& end,
                                    const stage::Point& vector);
    stage::LayerGradient* getGradientBackground() const { return gradientBackground; }

protected:
    RVScrollLayer() = default;
    bool init() override;

    /// The position along the axis.
    float axisPosition();
    /// The current position with `value` along the axis.
    stage::Point positionWithAxis(float value);
    float axisOf(const stage::Point& p) { return isHScrollbox() ? p.x : p.y; }
    float viewLength() { return isHScrollbox() ? scrollRect.size.width : scrollRect.size.height; }
    float contentLength() { return isHScrollbox() ? contentWidth : contentHeight; }
    /// Whole views, plus one for a remainder above 5 % of a view; back to page 0.
    void computePageCount();
    /// The layer moves along its axis again / not at all.
    void restoreAxis();
    void stopAxes();
    /// Runs the scroll-stopped step (used at the end of action sequences).
    void scrollStoppedStep();
    void doItemDragBegan(stage::Node* item);
    void onScrollButtonClick(stage::Node* button, void* touch);
    void resumeScrollTick(float dt);
    /// Moves the layer along the axis over an action sequence ending with the scroll-stopped step.
    void runScrollSequence(stage::Vector<stage::FiniteTimeAction*> steps);
    /// The point of a touch in the layer's parent space.
    stage::Point touchInParent(stage::Touch* touch);

    stage::Vector<RVScrollItem*> items;
    float contentWidth = 0;
    float contentHeight = 0;
    float pageCount = 0;
    float currentPage = 0;
    float previousPage = 0;
    stage::Rect scrollRect;
    stage::Rect touchRect;
    int selectedItem = -1;
    int preSelectedItem = -2;
    float spacing = 0;
    RVSprite* scrollButtonLeft = nullptr;   // retained; a child of the button parent
    RVSprite* scrollButtonRight = nullptr;  // retained; a child of the button parent
    std::string scrollButtonSound;
    RVTrackBar* pageTrackBar = nullptr;                  // retained
    RVBase* background = nullptr;                        // a child, owned through the scene graph
    stage::LayerGradient* gradientBackground = nullptr;  // a child, owned through the scene graph
    RVHandlerTarget scrollHandlers;  // the one target of the handlers below (not retained)
    SEL_RVTouchHandler clickHandler = nullptr;
    SEL_RVTouchHandler scrollButtonHandler = nullptr;
    SEL_RVPageChangeHandler pageChangeHandler = nullptr;
    SEL_RVTouchQuery dragBeganHandler = nullptr;
    SEL_RVTouchHandler dragMovingHandler = nullptr;
    SEL_RVTouchHandler dragEndedHandler = nullptr;
    SEL_RVScrollStopedHandler scrollStopedHandler = nullptr;
    bool scrollingEnabled = true;
    bool paged = true;
    bool lazyLoad = false;
    bool draggableItems = false;
    bool itemDragging = false;
    bool scrollPaused = false;
    bool limitScroll = false;
    bool firstPageLoaded = false;
    const char* selectedSeparator = nullptr;   // borrowed
    const char* selectedSuffixText = nullptr;  // borrowed
    stage::Point margin;
    stage::Point lastTouch;
    stage::Node* dragItem = nullptr;           // the item being dragged (a child), or null
    stage::Touch* pendingDragTouch = nullptr;  // not retained: valid while the finger is down
};
