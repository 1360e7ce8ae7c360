/*
 * Turns touches into offsets of a container node and draws that container through a scissor box.
 * Drags, glide steps, snaps and settles go through setContentOffsetWithDuration, which clamps the
 * offset and either places the container at once or runs a move ending in didEndDecelerating. Two
 * flags steer it: tracking lasts from touch begin to end or cancel and can widen the limits,
 * animating lasts while a move runs and turns new touches away. Pages must come in through
 * addChild, since the limits are worked out from the extent it adds up.
 */
#include "design/DNScrollView.h"

#include <algorithm>
#include <cmath>

#include "framework/utils/RVUtils.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/Renderer.h"

using stage::Node;
using stage::Point;
using stage::Rect;
using stage::Size;

namespace {

constexpr float kPullBackDuration = 0.2f;
constexpr float kSnapDuration = 0.25f;
constexpr float kImmediateBelow = 0.05f;

stage::TouchDispatcher* touchDispatcher() { return stage::Director::getInstance()->getTouchDispatcher(); }

}  // namespace

DNScrollView* DNScrollView::create(const Size& size, eScrollDirection direction, float spacing,
                                   DNScrollViewDelegate* delegate, Node* container) {
    return stage::makeAutoreleased(new DNScrollView(), &DNScrollView::initWithView, size, direction, spacing,
                                   delegate, container);
}

bool DNScrollView::initWithView(const Size& size, eScrollDirection scrollDirection, float pageSpacing,
                                DNScrollViewDelegate* scrollDelegate, Node* pageContainer) {
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setTouchEnabled(true);
    viewSize = size;
    setContentSize(size);
    direction = scrollDirection;
    spacing = pageSpacing;
    delegate = scrollDelegate;
    // Stored before addChild is called, because addChild knows the container by this pointer and
    // would otherwise lay it out as a page. It ignores its anchor so that its position is the
    // scroll offset itself.
    container = pageContainer ? pageContainer : stage::Layer::create();
    if (!container) return false;
    container->ignoreAnchorPointForPosition(true);
    container->setAnchorPoint(Point(0.5f, 0.5f));
    container->setPosition(Point::ZERO);
    addChild(container);
    return true;
}

// The container's move ends with a call back into the view: stop it before
// the view goes, in case something else keeps the container.
DNScrollView::~DNScrollView() {
    if (container) container->stopAllActions();
}

// ---------------------------------------------------------------- pages

void DNScrollView::addChild(Node* node) { addChild(node, node->getLocalZOrder(), node->getTag()); }

void DNScrollView::addChild(Node* node, int zOrder) { addChild(node, zOrder, node->getTag()); }

// Pages are placed as they come and not laid out again, so a node's size and scale must be final
// here. contentSize is the extent of the pages; the node's own content size stays the window.
void DNScrollView::addChild(Node* node, int zOrder, int tag) {
    if (node == container) {
        Layer::addChild(node, zOrder, tag);
        return;
    }
    Size box = node->getBoundingBox().size;
    float w = box.width;
    float h = box.height;
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(Point(0.5f, 0.5f));
    if (direction == kScrollDirectionHorizontal) {
        // With spacing 20 and pages 600 wide, the first is centred at x 300 and leaves a width of
        // 600; the second goes to 600 + 20 + 300 = 920 and makes it 1220.
        float x = pages.empty() ? w / 2 + contentSize.width : contentSize.width + spacing + w / 2;
        node->setPosition(x, viewSize.height / 2);
        contentSize = Size(x + w / 2, viewSize.height);
    } else if (direction == kScrollDirectionVertical) {
        if (pages.empty()) {
            node->setPosition(viewSize.width / 2, viewSize.height - h / 2);
            contentSize = Size(viewSize.width, h);
        } else {
            // The column grows down from the window's top edge, so its height runs from the top of
            // the first page to the bottom of the new one.
            Rect last = pages.back()->getBoundingBox();
            node->setPosition(last.getMidX(), last.getMinY() - (h / 2 + spacing));
            float top = pages.front()->getBoundingBox().getMaxY();
            contentSize = Size(viewSize.width, top - node->getBoundingBox().getMinY());
        }
    }
    container->addChild(node, zOrder, tag);
    pages.pushBack(node);
}

Node* DNScrollView::getChildByTag(int tag) const { return container->getChildByTag(tag); }

void DNScrollView::removeAllChildren() { removeAllChildrenWithCleanup(false); }

void DNScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    container->removeAllChildrenWithCleanup(cleanup);
    pages.clear();
    contentSize = Size::ZERO;
    stopDecelerationScroll();
    container->setPosition(Point::ZERO);
}

int DNScrollView::getPageCount() const {
    float extent = direction == kScrollDirectionVertical ? contentSize.height : contentSize.width;
    float window = direction == kScrollDirectionVertical ? viewSize.height : viewSize.width;
    if (window <= 0) return 1;
    // In windows of 640, an extent of 1280 gives 1270 / 640 + 1 = 2.98, cut to 2 pages, and 1300
    // gives 3.02, so 3. Without the slack 1280 would give 3. Empty content comes out below 1 and
    // is raised to 1.
    int n = static_cast<int>((extent - kPageCountSlack) / window + 1);
    return std::max(n, 1);
}

// ---------------------------------------------------------------- offsets

Point DNScrollView::getMinScrollOffset() const {
    if (direction != kScrollDirectionHorizontal) return Point::ZERO;
    // Horizontal content is shown by moving the container left: three pages in a 640 window allow
    // offsets down to -1280.
    if (pagingEnabled) return Point(-static_cast<float>(getPageCount() - 1) * viewSize.width, 0);
    return Point(std::min(viewSize.width - contentSize.width, 0.0f), 0);
}

Point DNScrollView::getMaxScrollOffset() const {
    if (direction != kScrollDirectionVertical) return Point::ZERO;
    if (pagingEnabled) return Point(0, static_cast<float>(getPageCount() - 1) * viewSize.height);
    return Point(0, std::max(contentSize.height - viewSize.height, 0.0f));
}

Point DNScrollView::getContentOffset() const { return container->getPosition(); }

void DNScrollView::setContentOffsetWithDuration(const Point& offset, float duration) {
    // 1. the limits, widened along the scroll axis while a bouncing drag runs
    Point min = getMinScrollOffset();
    Point max = getMaxScrollOffset();
    // The release handlers clear tracking before they come here, so the same call then clamps to
    // the plain limits and brings an overshoot back.
    if (tracking && bounceable) {
        if (direction == kScrollDirectionHorizontal) {
            min.x -= kBounceDistance;
            max.x += kBounceDistance;
        } else if (direction == kScrollDirectionVertical) {
            min.y -= kBounceDistance;
            max.y += kBounceDistance;
        }
    }
    // 2.
    Point clamped(std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y));
    targetOffset = clamped;
    // 3.
    if (duration < kImmediateBelow) {
        // The glide timer is left running, since each glide step itself comes through this branch.
        container->setPosition(clamped);
        return;
    }
    // An earlier move is dropped together with its closing call; the new sequence brings its own,
    // which clears animating.
    container->stopAllActions();
    animating = true;
    stopDecelerationScroll();
    container->runAction(stage::Sequence::create(
        stage::MoveTo::create(duration, clamped),
        stage::CallFunc::create(this, callfunc_selector(DNScrollView::didEndDecelerating))));
}

// animating is cleared before the delegate is told, so a move the delegate starts from the
// callback keeps the flag it sets.
void DNScrollView::didEndDecelerating() {
    setContentOffsetWithDuration(container->getPosition(), 0);
    animating = false;
    if (delegate) delegate->scrollViewDidEndDecelerating(this);
}

void DNScrollView::setScrollToPage(int page, float duration) {
    int n =
        direction == kScrollDirectionHorizontal || direction == kScrollDirectionVertical ? getPageCount() : 1;
    page = std::clamp(page, 1, n);
    Point offset;
    if (direction == kScrollDirectionHorizontal) {
        offset = Point(-static_cast<float>(page - 1) * viewSize.width, 0);
    } else if (direction == kScrollDirectionVertical) {
        offset = Point(0, static_cast<float>(page - 1) * viewSize.height);
    }
    // Changes at once, before the move has run.
    currentPage = page;
    setContentOffsetWithDuration(offset, duration);
}

// ---------------------------------------------------------------- deceleration

void DNScrollView::decelerationScrollToRest(float) {
    // The speed runs down from the last drag step: 20 points fall below 0.1 on the 104th step,
    // after about 378 points of travel. At a limit the offset stands still while the speed keeps
    // falling, so the settle comes later.
    lastDelta *= kDeceleration;
    if (std::fabs(lastDelta) < kStopSpeed) {
        // The settle ends with didEndDecelerating, which tells the delegate.
        stopDecelerationScroll();
        setContentOffsetWithDuration(container->getPosition(), kPullBackDuration);
        return;
    }
    const Point& p = container->getPosition();
    if (direction == kScrollDirectionHorizontal) {
        setContentOffsetWithDuration(Point(p.x + lastDelta, p.y), 0);
    } else if (direction == kScrollDirectionVertical) {
        setContentOffsetWithDuration(Point(p.x, p.y + lastDelta), 0);
    } else {
        stopDecelerationScroll();
    }
}

void DNScrollView::stopDecelerationScroll() {
    unschedule(schedule_selector(DNScrollView::decelerationScrollToRest));
}

bool DNScrollView::isDecelerating() const {
    return isScheduled(schedule_selector(DNScrollView::decelerationScrollToRest));
}

// ---------------------------------------------------------------- touches

bool DNScrollView::testTouchIsInScrollView(stage::Touch* touch) const {
    // The box is upright in world space, sized by the product of the scales up the tree, so it
    // fits a view that is not rotated.
    Point o = convertToWorldSpace(Point::ZERO);
    float sx = 1;
    float sy = 1;
    for (const Node* n = this; n; n = n->getParent()) {
        sx *= n->getScaleX();
        sy *= n->getScaleY();
    }
    return Rect(o.x, o.y, sx * viewSize.width, sy * viewSize.height).containsPoint(touch->getLocation());
}

void DNScrollView::setTouchPriority(int priority) {
    touchPriority = priority;
    if (touchDispatcher()->hasDelegate(this)) touchDispatcher()->setPriority(priority, this);
}

void DNScrollView::registerWithTouchDispatcher() {
    touchDispatcher()->addTargetedDelegate(this, touchPriority, false);
}

bool DNScrollView::onTouchBegan(stage::Touch* touch) {
    // A view inside a hidden panel takes no touch either.
    if (!RVUtils::isVisibleInParent(this) || tracking || animating || !scrollEnabled) return false;
    if (!testTouchIsInScrollView(touch)) return false;
    Point p = convertTouchToNodeSpace(touch);
    tracking = true;
    lastPoint = startPoint = p;
    lastDelta = 0;
    // The finger takes over a running glide. lastDelta is 0 by now, so a press without a drag does
    // not glide on.
    stopDecelerationScroll();
    container->stopAllActions();
    return true;
}

void DNScrollView::onTouchMoved(stage::Touch* touch) {
    // Steps outside the window are skipped and lastPoint stays, so the first step back inside
    // covers the whole way.
    if (!testTouchIsInScrollView(touch)) return;
    Point p = convertTouchToNodeSpace(touch);
    Point d = p - lastPoint;
    lastPoint = p;
    // Built on the container's place, not on startPoint: travel beyond the limits is lost, and
    // turning back moves the content at once.
    Point offset = container->getPosition();
    if (direction == kScrollDirectionHorizontal) {
        lastDelta = d.x;
        offset.x += d.x;
    } else if (direction == kScrollDirectionVertical) {
        lastDelta = d.y;
        offset.y += d.y;
    }
    setContentOffsetWithDuration(offset, 0);
}

// Needs tracking cleared, since with bounce the widened clamp could leave the offset outside. True
// tells the caller that a move is running and no glide should start.
bool DNScrollView::pullBackIfOutside() {
    Point p = container->getPosition();
    Point min = getMinScrollOffset();
    Point max = getMaxScrollOffset();
    if (p.x < min.x - 1 || p.x > max.x + 1 || p.y < min.y - 1 || p.y > max.y + 1) {
        setContentOffsetWithDuration(p, kPullBackDuration);
        return true;
    }
    return false;
}

void DNScrollView::onTouchEnded(stage::Touch* touch) {
    tracking = false;
    if (!pagingEnabled) {
        if (!pullBackIfOutside()) schedule(schedule_selector(DNScrollView::decelerationScrollToRest));
        return;
    }
    Point p = convertTouchToNodeSpace(touch);
    int page = currentPage;
    if (direction == kScrollDirectionHorizontal) {
        // A finger going left brings the next page: on page 2 a dx of -45 gives page 3, while
        // exactly -30 stays on 2.
        float dx = p.x - startPoint.x;
        if (dx < -kPagingThreshold) {
            ++page;
        } else if (dx > kPagingThreshold) {
            --page;
        }
    }
    animating = true;
    // On page 3 of 3 a left drag asks for 4, clamped to 3: the delegate hears nothing and the page
    // snaps back. When it is told, currentPage still holds the old page.
    int clamped = std::clamp(page, 1, getPageCount());
    if (clamped != currentPage && delegate) delegate->scrollToAnotherPage(this, clamped);
    setScrollToPage(page, kSnapDuration);
}

// A cancelled drag must not leave the content stuck past its limits or
// between two pages: it settles like a release that changes nothing.
void DNScrollView::onTouchCancelled(stage::Touch*) {
    tracking = false;
    if (pagingEnabled) {
        setScrollToPage(currentPage, kSnapDuration);
    } else {
        pullBackIfOutside();
    }
}

// ---------------------------------------------------------------- drawing

void DNScrollView::visit(stage::Renderer* renderer, const stage::AffineTransform& parentTransform) {
    if (!clipToBounds || !isVisible() || !renderer) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    // The window is mapped to world points, then to pixels by the GL view's scale and viewport
    // origin; without a GL view the scale is 1 and the origin 0.
    Rect world = getNodeToWorldTransform().apply(Rect(0, 0, viewSize.width, viewSize.height));
    float scaleX = 1;
    float scaleY = 1;
    Rect viewport;
    if (stage::GLView* view = stage::Director::getInstance()->getOpenGLView()) {
        scaleX = view->getScaleX();
        scaleY = view->getScaleY();
        viewport = view->getViewPortRect();
    }
    Rect pixels(world.origin.x * scaleX + viewport.origin.x, world.origin.y * scaleY + viewport.origin.y,
                world.size.width * scaleX, world.size.height * scaleY);
    // Whole pixels, widened by the margin on every side; popping goes back to
    // an outer clipping box, or switches the test off when there is none.
    Rect box(std::floor(pixels.origin.x - kClipMargin), std::floor(pixels.origin.y - kClipMargin),
             std::floor(pixels.size.width + 2 * kClipMargin),
             std::floor(pixels.size.height + 2 * kClipMargin));
    // Push and pop enclose the drawing, so nodes drawn later are not clipped to this window.
    renderer->pushScissorInPixels(box);
    Layer::visit(renderer, parentTransform);
    renderer->popScissor();
}
