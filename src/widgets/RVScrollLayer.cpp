/*
 * Lays items out as a strip along one axis, scrolls by moving the whole layer behind a fixed
 * window, and reports clicks, drags, page changes and stops to handlers. A filling call
 * (initWithItems or initWithSubNodes) sets the rectangles, content length and pages, from which
 * the scroll range follows. A touch then runs through doEventTouchAble, doEventWillMoveTo and
 * doEventMoveEnded; the release goes to updateScrollPosition, which turns a page through showPage,
 * flings, bounces back or stops. Both directions share the code through isHScrollbox and axisOf: a
 * horizontal strip advances towards smaller x, a vertical one towards larger y.
 */
#include "widgets/RVScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "framework/nodes/RVSprite.h"
#include "framework/nodes/RVTouchEvent.h"
#include "framework/utils/RVUtils.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/CallFuncN.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/input/Touch.h"
#include "stage/nodes/LayerGradient.h"
#include "widgets/RVTrackBar.h"

using stage::FiniteTimeAction;
using stage::Node;
using stage::Point;
using stage::Rect;
using stage::Touch;
using stage::Vector;

namespace {

/// A fling of at least this long (ms) or this short (points) is a plain release.
constexpr long long kFlingMaxDuration = 300;
constexpr float kFlingMinDistance = 30.0f;
/// How far a fling overshoots an end before settling on it (points).
constexpr float kOvershoot = 50.0f;
/// The rubber band's stiffness length: at this distance beyond an end the content moves at half speed.
constexpr float kRubberBand = 50.0f;
/// Positions this close count as equal when the scroll buttons are updated.
constexpr float kPositionEpsilon = 0.01f;

/// The anchor that really places a node: layers that ignore it are placed by their origin.
Point effectiveAnchor(Node* node) {
    return node->isIgnoreAnchorPointForPosition() ? Point::ZERO : node->getAnchorPoint();
}

}  // namespace

RVScrollLayer::~RVScrollLayer() {
    for (RVScrollItem* item : items) {
        // The hold action's callback captures this layer, and the node may outlive it, so a hold
        // still waiting must not fire after this point.
        if (Node* node = item->getContentNode()) node->stopActionByTag(kItemDragActionTag);
    }
    // The buttons may live in a parent that outlives the layer: they stay as
    // inert pictures whose click no longer reaches this layer.
    for (RVSprite* button : {scrollButtonLeft, scrollButtonRight}) {
        if (!button) continue;
        button->RVBase::setOnClick(nullptr, nullptr);
        button->setClickAble(false);
        button->setVisible(false);
        // Gives back the retain taken in showScrollButton.
        button->release();
    }
    if (pageTrackBar) pageTrackBar->release();
}

bool RVScrollLayer::init() {
    if (!RVLayer::init()) return false;
    moveAble = true;
    clickAble = false;
    noClickMoveEffect();
    setRelativeMove(true);
    // isHScrollbox is virtual, so the axis is chosen here in init and not in the constructor,
    // where the subclass's answer would not be used yet.
    restoreAxis();
    return true;
}

// ---------------------------------------------------------------- axis helpers

float RVScrollLayer::axisPosition() { return axisOf(getPosition()); }

// Replaces the coordinate of the scroll axis and keeps the other one, so the moves built from it
// do not shift the layer sideways.
Point RVScrollLayer::positionWithAxis(float value) {
    Point p = getPosition();
    (isHScrollbox() ? p.x : p.y) = value;
    return p;
}

void RVScrollLayer::restoreAxis() {
    setMoveAbleX(isHScrollbox());
    setMoveAbleY(!isHScrollbox());
}

void RVScrollLayer::stopAxes() {
    setMoveAbleX(false);
    setMoveAbleY(false);
}

// Touches are measured in the parent's space because the layer's position is expressed there too;
// in the layer's own space the finger would seem to stand still while the layer follows it.
// Without a parent the touch's own location is used.
Point RVScrollLayer::touchInParent(Touch* touch) {
    Node* parent = getParent();
    return parent ? parent->convertTouchToNodeSpace(touch) : touch->getLocation();
}

// The far end of a horizontal strip, the near end of a vertical one. With margin.x 0, content 900
// and a window of 300 the result is -600. Content of 200 would give +100, and the min brings that
// back to 0, so a strip shorter than its window has no range to scroll.
float RVScrollLayer::getMinPosition() {
    if (isHScrollbox()) return std::min(margin.x, margin.x - (contentWidth - scrollRect.size.width));
    return margin.y;
}

// The mirror image of getMinPosition: a vertical strip moves up to show its lower items. With
// margin.y 0, content 900 and a window of 300 the far end is 600; shorter content stays at
// margin.y.
float RVScrollLayer::getMaxPosition() {
    if (isHScrollbox()) return margin.x;
    return std::max(margin.y, margin.y + contentHeight - scrollRect.size.height);
}

// Counts whole windows, and one more when over a twentieth of a window is left. With a window of
// 300, content of 612 gives 2.04 and so 2 pages, while 690 gives 2.3 and so 3. A window of no
// length gives 0 pages. The page state starts over as well, so the next loadFirstPageOnce shows a
// page again.
void RVScrollLayer::computePageCount() {
    float view = viewLength();
    float ratio = view > 0 ? contentLength() / view : 0;
    float whole = std::floor(ratio);
    pageCount = whole + (ratio - whole > 0.05f ? 1.0f : 0.0f);
    currentPage = previousPage = 0;
    firstPageLoaded = false;
}

// ---------------------------------------------------------------- filling

bool RVScrollLayer::initWithItems(const Vector<RVScrollItem*>& newItems, const Rect& scroll,
                                  const Rect* touch, bool lazy, stage::Ref* clickTarget,
                                  SEL_RVTouchHandler clickFunction, uint8_t pressedOpacity,
                                  const stage::Color3B& pressedColor, bool clickable, bool itemTouchRects,
                                  bool clip, float itemSpacing, bool draggable) {
    // 1. rectangles, flags and handler
    scrollRect = scroll;
    // Without a touch rectangle of its own the strip takes touches in its visible window.
    touchRect = touch ? *touch : scroll;
    lazyLoad = lazy;
    setOnClick(clickTarget, clickFunction);
    draggableItems = draggable;
    // Neither value is a valid index, so getItem returns null for both and the first
    // setSelectedItem has nothing to deselect.
    preSelectedItem = -2;
    selectedItem = -1;
    setCustomizeTouchRect(touchRect, true);
    // A negative spacing counts as 0. The layout below also uses "greater than 0" to choose how it
    // anchors the items.
    spacing = std::max(itemSpacing, 0.0f);

    // 2. a fresh strip (keep the new items alive while the old ones go)
    Vector<RVScrollItem*> keep = newItems;
    items.clear();
    removeAllChildren();
    // removeAllChildren has taken the backgrounds out too. Both members are plain pointers without
    // a retain, so they are cleared before anything can use them; the caller sets the backgrounds
    // again after filling.
    background = nullptr;
    gradientBackground = nullptr;
    contentWidth = contentHeight = 0;
    // An empty list still leaves a consistent layer: no items, no length and no pages. The false
    // result tells the caller that there is nothing to show, and the clip area is left as it was.
    if (keep.empty()) {
        computePageCount();
        return false;
    }
    if (clip) setClipArea(scrollRect, true);

    // 3. lay out along the axis
    const bool h = isHScrollbox();
    // The strip starts at the window's left edge, or at its top edge, from where a vertical strip
    // runs downwards.
    float x = scrollRect.origin.x;
    float y = scrollRect.origin.y + scrollRect.size.height;
    if (h) {
        contentHeight = scrollRect.size.height;
    } else {
        contentWidth = scrollRect.size.width;
    }
    // Full opacity and white would leave a pressed item looking as it does at rest, so that pair
    // switches the press effect off instead.
    const bool noPressLook = pressedOpacity == 255 && pressedColor == stage::Color3B::WHITE;
    int index = 0;
    for (RVScrollItem* item : keep) {
        RVBase* base = item->getContentRVBase();
        Node* node = item->getContentNode();
        // The node may still hang in another parent, or in this layer from an earlier filling; it
        // has to be free before addChild below. The item's retain keeps it alive meanwhile.
        node->removeFromParent();
        // The tag is the item's index in the strip and replaces the tag a factory may have set.
        node->setTag(index);
        Point anchor = node->getAnchorPoint();
        if (h) {
            // With spacing, the left edge becomes the anchor and the node sits exactly at x.
            // Without it the node keeps its anchor and is shifted to match: an item 100 wide at x
            // 200 with anchor 0.5 is placed at 250.
            if (spacing > 0) {
                node->setAnchorPoint(Point(0, anchor.y));
                node->setPosition(x, node->getPosition().y);
            } else {
                node->setPosition(x + item->getWidth() * effectiveAnchor(node).x, node->getPosition().y);
            }
        } else {
            // The vertical counterpart measures from the top edge. An item 100 high at y 400 with
            // anchor 0.5 is placed at 350, with anchor 1 at 400, and a layer that ignores its
            // anchor at 300.
            if (spacing > 0) node->setAnchorPoint(Point(anchor.x, 1));
            node->setPosition(node->getPosition().x, y - item->getHeight() * (1 - effectiveAnchor(node).y));
        }

        base->setClickAble(clickable);
        // One step from the layer's own priority; the scroll buttons take two steps, so layer,
        // items and buttons have distinct priorities where they overlap.
        base->setNewTouchPriority(touchPriority - 1);
        if (noPressLook) {
            base->noClickMoveEffect();
        } else {
            base->selectedOpacity = pressedOpacity;
            base->selectedColor = pressedColor;
        }
        // The suffix reaches the items only while they are laid out, so
        // setSpriteItemSelectedSuffix has to be called before the strip is filled.
        if (selectedSeparator) base->setSelectedSpriteSuffix(selectedSeparator, selectedSuffixText, false);
        if (itemTouchRects && RVBase::nodeRVInstanceType(node) == RVBase::kRVInstanceLayer) {
            // The item's own extent along the strip, the whole touch area across
            // it; in the item's space while the layer rests where it is now.
            Point origin = getPosition() + node->getPosition();
            // Subtracting the node's position turns strip coordinates into item coordinates. A
            // layer item placed at its start x of 200 gets a rectangle from 0 to its width, and
            // one 100 high, placed at 300 for a top of 400, gets one from 0 to 100.
            Rect r = h ? Rect(x - node->getPosition().x, touchRect.origin.y - origin.y, item->getWidth(),
                              touchRect.size.height)
                       : Rect(touchRect.origin.x - origin.x, y - item->getHeight() - node->getPosition().y,
                              touchRect.size.width, item->getHeight());
            base->setCustomizeTouchRect(r, true);
        }
        // Clicks pass through onItemClick, which first checks the touch rectangle, instead of
        // going straight to the caller's handler.
        if (clickable) base->setOnClick(this, rvtouch_selector(RVScrollLayer::onItemClick));
        addChild(node);

        if (h) {
            // The spacing is added after each item, the last one included: three items of 100 with
            // spacing 10 make a content length of 330.
            x += item->getWidth() + spacing;
            contentWidth += item->getWidth() + spacing;
        } else {
            y -= item->getHeight() + spacing;
            contentHeight += item->getHeight() + spacing;
        }
        ++index;
    }

    // 4. the laid-out items are the strip; its pages follow from its length
    items = keep;
    computePageCount();
    return true;
}

bool RVScrollLayer::initWithSubNodes(bool clip) {
    // 1. the strip's rectangles are the layer's own box (clipped when asked)
    scrollRect = getBoundingBox();
    // The box is in the parent's space, like the layer's position, so the window stays where it is
    // when the layer scrolls.
    if (clip) setClipArea(scrollRect, true);
    touchRect = scrollRect;
    setCustomizeTouchRect(touchRect, true);
    preSelectedItem = -2;
    selectedItem = -1;
    items.clear();

    // 2. framework children in strip order (H: left to right, V: top to bottom)
    const bool h = isHScrollbox();
    std::vector<Node*> nodes;
    // Children that are not framework nodes stay in the layer and scroll with it, but they get no
    // item, no index tag and no share of the strip.
    for (Node* child : getChildren()) {
        if (RVBase::convertToRVBase(child)) {
            nodes.push_back(child);
        } else {
            stage::log(stage::kLogDebug, "RVScrollLayer", "%s: %s", "initWithSubNodes",
                       "child is not an item");
        }
    }
    // Strip order comes from the positions, not from the order of the children. The sort is
    // stable, so children at the same place keep their child order and the indices stay
    // predictable.
    std::stable_sort(nodes.begin(), nodes.end(), [h](Node* a, Node* b) {
        return h ? a->getPosition().x < b->getPosition().x : a->getPosition().y > b->getPosition().y;
    });

    // 3. each item reaches halfway to its neighbours
    const stage::Size size = getContentSize();
    float maxX = 0;
    float minY = 99999;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Rect box = nodes[i]->getBoundingBox();
        float start = 0;
        float end = 0;
        // Neighbours meet in the middle of the gap between them. Boxes at 0 to 100 and 120 to 200
        // give the extents 0 to 110 and 110 to 200, so the strip has no dead space. The first item
        // starts at the layer's edge and the last one ends at its own box.
        if (h) {
            if (i == 0) {
                start = 0;
            } else {
                Rect p = nodes[i - 1]->getBoundingBox();
                start = p.getMaxX() + (box.getMinX() - p.getMaxX()) / 2;
            }
            if (i + 1 == nodes.size()) {
                end = box.getMaxX();
            } else {
                Rect n = nodes[i + 1]->getBoundingBox();
                end = box.getMaxX() + (n.getMinX() - box.getMaxX()) / 2;
            }
        } else {
            // From the top down, so start is the larger value and the extent is start minus end.
            if (i == 0) {
                start = size.height;
            } else {
                Rect p = nodes[i - 1]->getBoundingBox();
                start = p.getMinY() - (p.getMinY() - box.getMaxY()) / 2;
            }
            if (i + 1 == nodes.size()) {
                end = box.getMinY();
            } else {
                Rect n = nodes[i + 1]->getBoundingBox();
                end = box.getMinY() - (box.getMinY() - n.getMaxY()) / 2;
            }
        }
        // The children's boxes are in the layer's own space, while the window and the scroll
        // position are in the parent's; the layer's scale converts between them.
        float w = h ? (end - start) * getScaleX() : size.width * getScaleX();
        float hh = h ? size.height * getScaleY() : (start - end) * getScaleY();
        nodes[i]->setTag(static_cast<int>(i));
        items.pushBack(RVScrollItem::create(RVBase::convertToRVBase(nodes[i]), w, hh));
        maxX = std::max(maxX, box.getMaxX());
        minY = std::min(minY, box.getMinY());
    }

    // 4. the content extent along the axis and the margin before the first item
    if (h) {
        // The length runs from the layer's left edge to the right edge of the furthest child, so a
        // gap before the first item counts as part of the strip.
        contentWidth = maxX * getScaleX();
        contentHeight = scrollRect.size.height;
        // The place where the layer stands now becomes its rest position, the start of the scroll
        // range.
        margin.x = getPosition().x;
    } else {
        contentWidth = scrollRect.size.width;
        // Children further down have a negative y. With a window 300 high, scale 1 and the lowest
        // edge at -500, the content is 800 high.
        contentHeight = scrollRect.size.height - minY * getScaleY();
        margin.y = getPosition().y;
    }
    // 5. the pages of that extent
    computePageCount();
    return !items.empty();
}

// ---------------------------------------------------------------- pages

void RVScrollLayer::getPageItems(float page, int* first, int* last, float* offset) {
    // Finds the items of a page and the offset at which it starts. An item opens the page when
    // more than half of it lies past the page's start. With a window of 300, items of 100, no
    // spacing and no margin, page 1 starts at item 3 with offset 300 and ends at item 5. If
    // nothing qualifies, first is -1 and the offset is the rest position.
    const bool h = isHScrollbox();
    const float w = viewLength();
    int firstIndex = -1;
    int lastIndex = static_cast<int>(items.size()) - 1;
    float start = h ? -margin.x : margin.y;  // the rest position when no item starts the page
    float s = 0;
    float t = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        float extent =
            h ? items.at(static_cast<size_t>(i))->getWidth() : items.at(static_cast<size_t>(i))->getHeight();
        // Two running sums: t includes the spacing and gives real strip positions, while s leaves
        // it out and serves only to choose the first item.
        t += extent + spacing;
        s += extent;
        if (firstIndex < 0 && s - w * page > extent / 2) {
            firstIndex = i;
            start = t - extent - spacing + (h ? -margin.x : margin.y);
        }
        // One point of slack lets an item that ends just short of the page's end still close the
        // page: for page 0 of a 300 window, 299 is enough. If the strip ends earlier, the last
        // item stays the default set above.
        if (w * (page + 1) - 1 <= t) {
            lastIndex = i;
            break;
        }
    }
    if (first) *first = firstIndex;
    if (last) *last = lastIndex;
    if (offset) *offset = start;
}

void RVScrollLayer::showPage(float page, bool loadTextures, bool animated) {
    // 1. wrap (scrolling off) or clamp (scrolling on)
    const float lastPage = std::max(pageCount - 1, 0.0f);
    // With two pages and scrolling off, page -1 becomes 1 and page 2 becomes 0, so the buttons go
    // round in a circle. With scrolling on, the same requests stop at page 0 and page 1. An empty
    // strip ends up at page 0 in both cases.
    if (page < 0) {
        page = scrollingEnabled ? 0 : lastPage;
    } else if (page >= pageCount) {
        page = scrollingEnabled ? lastPage : 0;
    }
    // 2. the page's offset, and its textures and neighbours when loading lazily
    currentPage = page;
    float offset = 0;
    getPageItems(page, nullptr, nullptr, &offset);
    if (lazyLoad) lazyLoadPage(page, loadTextures);
    // 3. move there, bouncing when animated
    Point destination = positionWithAxis(isHScrollbox() ? -offset : offset);
    // A scroll still under way would pull the layer away from the new destination. Stopping it
    // also drops its closing step, so the stop is not reported for the abandoned move.
    stopActionByTag(kScrollActionTag);
    if (scrollingEnabled && animated) {
        Vector<FiniteTimeAction*> steps;
        steps.pushBack(stage::EaseBounceOut::create(stage::MoveTo::create(0.3f, destination)));
        runScrollSequence(steps);
    } else {
        setPosition(destination);
        // A jump has no sequence to report its end, so the stop is reported directly; the handler
        // hears about both kinds of move.
        scrollStoppedStep();
    }
    // 4. the scroll buttons of the new position
    if (isVisible()) scrollButtonVisible(axisOf(destination));
    // 5. the track bar and the page-change handler, when the page changed
    if (currentPage != previousPage) {
        // The bar and the handler run while previousPage still holds the old page. An animated
        // move has only started at this point, so the handler must not take the layer's position
        // for the new page's.
        if (pageTrackBar) pageTrackBar->setSelectIndex(static_cast<int>(currentPage));
        scrollHandlers.call(pageChangeHandler, this, static_cast<int>(currentPage),
                            static_cast<int>(previousPage));
    }
    previousPage = currentPage;
    // Later calls of loadFirstPageOnce do nothing until computePageCount resets the flag.
    firstPageLoaded = true;
}

// Neither neighbour is checked here: a page before the first or after the last is wrapped or
// clamped by showPage.
void RVScrollLayer::showPrevPage() { showPage(currentPage - 1, true, true); }
void RVScrollLayer::showNextPage() { showPage(currentPage + 1, true, true); }
void RVScrollLayer::showCurrPage(bool animated) { showPage(currentPage, true, animated); }

void RVScrollLayer::loadFirstPageOnce(bool loadTextures, bool animated) {
    if (!firstPageLoaded) showPage(currentPage, loadTextures, animated);
}

void RVScrollLayer::showLast(bool loadTextures, bool animated) {
    if (paged) {
        showPage(pageCount - 1, loadTextures, animated);
        return;
    }
    setPosition(positionWithAxis(isHScrollbox() ? getMinPosition() : getMaxPosition()));
    // With no distance this is not a fling. The call only settles the layer where it was just put:
    // it reports the stop, loads what is visible there and updates the buttons.
    updateScrollPosition(0, 0);
}

void RVScrollLayer::showPageAndHideOther(float page) {
    // The page has to be shown first, because showPage may wrap or clamp it; currentPage below is
    // the page that was really reached. Unlike lazyLoadPage, this hides the neighbouring pages
    // too.
    showPage(page, true, false);
    int first = -1;
    int last = -1;
    getPageItems(currentPage, &first, &last, nullptr);
    for (int i = 0; i < getItemCount(); ++i) {
        if (i < first || i > last) items.at(static_cast<size_t>(i))->getContentNode()->setVisible(false);
    }
}

float RVScrollLayer::getPageFromPosition(float position) {
    float view = viewLength();
    if (view <= 0) return 0;
    // The result may be a fraction: with margin 0 and a window of 300, a horizontal position of
    // -450 is page 1.5. A layer pulled back before its start gives a negative page, since just the
    // upper end is limited.
    float page = isHScrollbox() ? (margin.x - position) / view : (position - margin.y) / view;
    return std::min(page, pageCount - 1);
}

float RVScrollLayer::getCurrentPage() { return paged ? currentPage : getPageFromPosition(axisPosition()); }

int RVScrollLayer::getCurrentPageFirstItem() {
    int first = -1;
    getPageItems(getCurrentPage(), &first, nullptr, nullptr);
    return first;
}

void RVScrollLayer::lazyLoadPage(float page, bool load) {
    int from = -1;
    int to = -1;
    int ignored = -1;
    // The range runs from the first item of the page before to the last item of the page after, so
    // page 2 covers pages 1 to 3 and a short scroll meets pictures that are already there. At
    // either end of the strip the page itself stands in for the missing neighbour.
    getPageItems(page > 0 ? page - 1 : page, &from, &ignored, nullptr);
    getPageItems(page < pageCount - 1 ? page + 1 : page, &ignored, &to, nullptr);
    // No item opened the page, so the range starts at the beginning of the strip.
    if (from < 0) from = 0;
    for (int i = 0; i < getItemCount(); ++i) {
        RVScrollItem* item = items.at(static_cast<size_t>(i));
        if (i >= from && i <= to) {
            item->getContentRVBase()->loadSpriteTexture(load);
            item->getContentNode()->setVisible(true);
        } else {
            // Items out of range are only hidden; this step does not touch their textures.
            item->getContentNode()->setVisible(false);
        }
    }
}

// ---------------------------------------------------------------- release

void RVScrollLayer::runScrollSequence(Vector<FiniteTimeAction*> steps) {
    // The stop is reported by the last step of the sequence, so a scroll that is cut off by a new
    // touch or another scroll does not report it. The tag set below is what the other methods use
    // to find and stop the movement.
    steps.pushBack(stage::CallFunc::create([this] { scrollStoppedStep(); }));
    stage::Action* action = stage::Sequence::create(steps);
    action->setTag(kScrollActionTag);
    runAction(action);
}

// Decides what happens after a release. The distance is signed and runs along the scroll axis, the
// duration is in milliseconds. Other methods call it with 0 and 0 to bring the layer back into its
// range after that range or the position has changed.
void RVScrollLayer::updateScrollPosition(float distance, long long durationMs) {
    if (!scrollingEnabled) return;
    const bool h = isHScrollbox();
    if (paged) {
        // A horizontal strip goes forward when the finger moves left, a vertical one when it moves
        // up. A pull of no more than kPageTurnDistance returns to the current page.
        bool forward = h ? distance < -kPageTurnDistance : distance > kPageTurnDistance;
        bool backward = h ? distance > kPageTurnDistance : distance < -kPageTurnDistance;
        if (forward) {
            showNextPage();
        } else if (backward) {
            showPrevPage();
        } else {
            showCurrPage(true);
        }
        return;
    }

    const float c = axisPosition();
    const float lo = getMinPosition();
    const float hi = getMaxPosition();
    const float span = viewLength();
    float rest = c;
    stopActionByTag(kScrollActionTag);
    if (durationMs < kFlingMaxDuration && std::fabs(distance) > kFlingMinDistance) {
        // 1. fling; a release in the same millisecond counts as 1 ms
        long long factor = 200 / std::max(durationMs, 1LL);
        // The quicker the release, the further the layer runs on. From -100, a pull of -60 in 80
        // ms has the whole-number factor 2, so the aim is -220.
        float aim = c + static_cast<float>(factor) * distance;
        // However hard the fling, the aim stays within one window of the range. What still lies
        // beyond an end is handled by the overshoot below.
        aim = std::min(std::max(aim, lo - span), hi + span);
        Vector<FiniteTimeAction*> steps;
        auto overshoot = [&](float edge, float beyond) {
            // A limited scroll must not leave its range, so an empty delay takes the place of the
            // step past the end, and the layer goes straight to the edge.
            if (limitScroll) {
                steps.pushBack(stage::DelayTime::create(0));
            } else {
                steps.pushBack(
                    stage::EaseSineIn::create(stage::MoveTo::create(0.1f, positionWithAxis(beyond))));
            }
            steps.pushBack(stage::EaseSineOut::create(stage::MoveTo::create(0.3f, positionWithAxis(edge))));
            // Remembered for the textures and buttons below, which are prepared for the place
            // where the layer will end up and not for the place where it is now.
            rest = edge;
        };
        if (aim < lo) {
            overshoot(lo, lo - kOvershoot);
        } else if (aim > hi) {
            overshoot(hi, hi + kOvershoot);
        } else {
            steps.pushBack(stage::EaseSineOut::create(stage::MoveTo::create(0.3f, positionWithAxis(aim))));
            rest = aim;
        }
        runScrollSequence(steps);
    } else if (c < lo || c > hi) {
        // 2. bounce back into the range
        rest = c < lo ? lo : hi;
        // The layer was dragged past an end and released without a fling. With a range of -600 to
        // 0, a release at 40 returns to 0 and one at -650 returns to -600.
        Vector<FiniteTimeAction*> steps;
        steps.pushBack(stage::EaseBounceOut::create(stage::MoveTo::create(0.2f, positionWithAxis(rest))));
        runScrollSequence(steps);
    } else {
        // Already at rest inside the range: there is no movement to wait for, so the stop is
        // reported at once.
        scrollStoppedStep();
    }
    // 3. textures and buttons of where the layer comes to rest
    if (lazyLoad) lazyLoadPage(getPageFromPosition(rest), true);
    scrollButtonVisible(rest);
}

void RVScrollLayer::scrollStoppedStep() { doEventScrollStoped(this); }

void RVScrollLayer::doEventScrollStoped(Node* node) { scrollHandlers.call(scrollStopedHandler, node); }

// ---------------------------------------------------------------- touches

bool RVScrollLayer::containsTouchLocation(Touch* touch) {
    if (isCustomTouchRectEnabled()) {
        // Tested in the parent's space, so the touch window stands still while the layer scrolls
        // behind it.
        Point p = customTouchRectInNodeSpace ? touchInParent(touch) : touch->getLocation();
        return getCustomizeTouchRect().containsPoint(p);
    }
    return RVLayer::containsTouchLocation(touch);
}

void RVScrollLayer::doEventTouchAble(Node* node, void* data) {
    itemDragging = false;
    // A finger on the strip catches a running fling or page move, whose stop is then not reported;
    // the release decides anew what happens.
    stopAllActions();
    // The first doEventWillMoveTo measures its step from this point; without it the strip would
    // jump by the distance to the previous touch.
    lastTouch = touchInParent(static_cast<Touch*>(data));
    RVLayer::doEventTouchAble(node, data);
}

bool RVScrollLayer::doEventWillMoveTo(Node* node, void* data) {
    auto* event = static_cast<RVTouchEvent*>(data);
    Point location = touchInParent(event->touch);
    if (!limitScroll) {
        // Uses the step since the last event, not the distance from the start of the touch,
        // because the resistance depends on how far out the layer already is.
        float delta = axisOf(location) - axisOf(lastTouch);
        float current = axisPosition();
        float lo = getMinPosition();
        float hi = getMaxPosition();
        float next = current + delta;
        if (current < lo) {
            // With the end at -600 and the layer at -700, a step of -30 is scaled by 50 / 150 and
            // moves the layer by -10, to -710. The further out it is, the less it follows the
            // finger.
            next = current + delta * kRubberBand / (lo - current + kRubberBand);
        } else if (current > hi) {
            next = current + delta * kRubberBand / (current - hi + kRubberBand);
        }
        // Written before the base method receives the event below, so the base sees the damped
        // position. With limitScroll set the position is passed on unchanged, and the rectangle
        // from setLimitScroll bounds the move.
        event->position = positionWithAxis(next);
    }
    lastTouch = location;
    return RVLayer::doEventWillMoveTo(node, data);
}

void RVScrollLayer::doEventMoveEnded(Node* node, void* data) {
    auto* event = static_cast<RVTouchEvent*>(data);
    // The release of a dragged item must not scroll the strip. onItemTouchEnded clears dragItem
    // while itemDragging is cleared here, so one of them is still set whichever of the two end
    // events comes first.
    if (isEnabled() && !itemDragging && !dragItem && !scrollPaused) {
        updateScrollPosition(axisOf(event->worldOffsetFromBegin), event->duration);
    }
    itemDragging = false;
    RVLayer::doEventMoveEnded(node, data);
}

// ---------------------------------------------------------------- configuration

void RVScrollLayer::setScrollRect(const Rect& rect) {
    scrollRect = rect;
    setClipArea(rect, true);
    // The scroll range depends on the window's size, so the layer may now stand outside it; this
    // call brings it back.
    updateScrollPosition(0, 0);
}

void RVScrollLayer::setTouchRect(const Rect& rect) {
    touchRect = rect;
    setCustomizeTouchRect(rect, true);
}

void RVScrollLayer::setScrollContentLength(float length) {
    (isHScrollbox() ? contentWidth : contentHeight) = length;
}

// Adds up the strip again after item sizes have changed, counting the spacing after the last item
// as initWithItems does, and then settles the layer into the new range. The items themselves are
// not moved.
void RVScrollLayer::refreshScrollContent() {
    float length = 0;
    for (RVScrollItem* item : items)
        length += (isHScrollbox() ? item->getWidth() : item->getHeight()) + spacing;
    setScrollContentLength(length);
    updateScrollPosition(0, 0);
}

void RVScrollLayer::setLimitScroll(bool limit, float before, float after) {
    limitScroll = limit;
    if (!limit) {
        setCustomizeMoveAbleRect(Rect());
        return;
    }
    float lo = getMinPosition();
    float hi = getMaxPosition();
    // With a range of -600 to 0, before 20 and after 30, the rectangle runs from -630 to 20. The
    // other axis is left practically unbounded. The range is read once, so a strip whose length or
    // window changes needs this call again.
    Rect r = isHScrollbox() ? Rect(lo - after, -9999, hi - lo + after + before, 2 * 9999)
                            : Rect(-9999, lo - after, 2 * 9999, hi - lo + after + before);
    setCustomizeMoveAbleRect(r);
}

void RVScrollLayer::pauseScroll() {
    scrollPaused = true;
    // Cancels a resume that is still waiting; otherwise its tick would switch scrolling on again
    // during the new pause.
    unschedule(schedule_selector(RVScrollLayer::resumeScrollTick));
    stopAxes();
}

// Scrolling comes back a tenth of a second later. Until then scrollPaused stays set, so a finger
// lifted in the meantime does not start a page turn or a fling.
void RVScrollLayer::resumeScroll() { scheduleOnce(schedule_selector(RVScrollLayer::resumeScrollTick), 0.1f); }

void RVScrollLayer::resumeScrollTick(float) {
    scrollPaused = false;
    restoreAxis();
}

void RVScrollLayer::setSpriteItemSelectedSuffix(const char* separator, const char* suffix) {
    selectedSeparator = separator;
    selectedSuffixText = suffix;
}

void RVScrollLayer::setPageChangedTrackbar(RVTrackBar* bar) {
    // Retained before the old bar is released, so setting the same bar again does not destroy it.
    if (bar) bar->retain();
    if (pageTrackBar) pageTrackBar->release();
    pageTrackBar = bar;
    if (!bar) return;
    // The bar is given its count only here, so it should be attached after the strip has been
    // filled. Later page changes reach it through showPage, which updates just the index. With a
    // single page, or none, it stays hidden.
    bar->setCount(static_cast<int>(pageCount));
    bar->setSelectIndex(static_cast<int>(currentPage));
    bar->setVisible(pageCount > 1);
}

// ---------------------------------------------------------------- items and selection

RVScrollItem* RVScrollLayer::getItem(int index) const {
    // setSelectedItem relies on the null result for -1 and other indices outside the strip.
    if (index < 0 || index >= getItemCount()) return nullptr;
    return items.at(static_cast<size_t>(index));
}

// The old item is deselected before the new one is selected, so choosing the same index again
// leaves it selected. An index outside the strip, such as -1, just clears the selection.
void RVScrollLayer::setSelectedItem(int index) {
    preSelectedItem = selectedItem;
    if (RVScrollItem* previous = getItem(preSelectedItem)) previous->getContentRVBase()->setIsSelected(false);
    selectedItem = index;
    if (RVScrollItem* item = getItem(index)) item->getContentRVBase()->setIsSelected(true);
}

// The handler receives the clicks on the items, passed on by onItemClick; it is not a click on the
// layer itself. initWithItems sets it as well and replaces an earlier one.
void RVScrollLayer::setOnClick(stage::Ref* handlerTargetObject, SEL_RVTouchHandler handler) {
    scrollHandlers.assign(clickHandler, handler, handlerTargetObject);
}

void RVScrollLayer::setOnPageChange(stage::Ref* handlerTargetObject, SEL_RVPageChangeHandler handler) {
    scrollHandlers.assign(pageChangeHandler, handler, handlerTargetObject);
}

void RVScrollLayer::setOnDragBegan(stage::Ref* handlerTargetObject, SEL_RVTouchQuery handler) {
    scrollHandlers.assign(dragBeganHandler, handler, handlerTargetObject);
}

void RVScrollLayer::setOnDragMoving(stage::Ref* handlerTargetObject, SEL_RVTouchHandler handler) {
    scrollHandlers.assign(dragMovingHandler, handler, handlerTargetObject);
}

void RVScrollLayer::setOnDragEnded(stage::Ref* handlerTargetObject, SEL_RVTouchHandler handler) {
    scrollHandlers.assign(dragEndedHandler, handler, handlerTargetObject);
}

void RVScrollLayer::setOnScrollStoped(stage::Ref* handlerTargetObject, SEL_RVScrollStopedHandler handler) {
    scrollHandlers.assign(scrollStopedHandler, handler, handlerTargetObject);
}

void RVScrollLayer::onItemClick(Node* item, void* touch) {
    // An item can reach beyond the touch rectangle, for example when it is half scrolled out of
    // the window; a click on that part is ignored.
    if (!touchRect.containsPoint(touchInParent(static_cast<Touch*>(touch)))) return;
    scrollHandlers.call(clickHandler, item, touch);
}

// Starts the wait that separates dragging an item from scrolling the strip. If the finger rests
// for kItemDragHold, doItemDragBegan runs; onItemMoving or onItemTouchEnded can cancel the wait
// before that.
void RVScrollLayer::onItemTouchAble(Node* item, void* touch) {
    if (!draggableItems || !item) return;
    // Before a drag the item reports the finger but stays in the strip.
    if (RVBase* base = RVBase::convertToRVBase(item)) {
        base->setMoveAbleX(false);
        base->setMoveAbleY(false);
    }
    // Kept for the handler that doItemDragBegan calls once the hold is over; onItemTouchEnded
    // clears it.
    pendingDragTouch = static_cast<Touch*>(touch);
    // A second touch restarts the wait, so one item does not have two holds running.
    item->stopActionByTag(kItemDragActionTag);
    stage::Action* hold =
        stage::Sequence::create(stage::DelayTime::create(kItemDragHold),
                                stage::CallFuncN::create([this](Node* n) { doItemDragBegan(n); }));
    hold->setTag(kItemDragActionTag);
    item->runAction(hold);
}

void RVScrollLayer::doItemDragBegan(Node* item) {
    // Without a handler the answer is true and the drag begins. A handler that returns false
    // refuses it, and the strip keeps scrolling as before.
    if (!scrollHandlers.callOr(true, dragBeganHandler, item, pendingDragTouch)) return;
    itemDragging = true;
    dragItem = item;
    // Stops the layer's own movement and locks its axes, so the strip stays still while the item
    // follows the finger. The hold runs on the item, so it is not affected.
    stopAllActions();
    stopAxes();
    if (RVBase* base = RVBase::convertToRVBase(item)) {
        base->setMoveAbleX(true);
        base->setMoveAbleY(true);
    }
}

void RVScrollLayer::onItemMoving(Node* item, void* event) {
    if (!item) return;
    if (dragItem != item) {
        auto* e = static_cast<RVTouchEvent*>(event);
        // The drag has not begun yet. A finger that travels further than the slop along the strip
        // is scrolling, so the hold is cancelled; movement across the strip does not count.
        if (std::fabs(axisOf(e->worldOffsetFromBegin)) > kItemDragSlop)
            item->stopActionByTag(kItemDragActionTag);
        return;
    }
    scrollHandlers.call(dragMovingHandler, item, event);
}

void RVScrollLayer::onItemTouchEnded(Node* item, void* event) {
    if (!item) return;
    // Done for an ordinary tap too: a finger lifted before the hold is over must not start a drag
    // afterwards.
    item->stopActionByTag(kItemDragActionTag);
    pendingDragTouch = nullptr;
    if (dragItem != item) return;
    dragItem = nullptr;
    if (RVBase* base = RVBase::convertToRVBase(item)) {
        base->setMoveAbleX(false);
        base->setMoveAbleY(false);
    }
    // Ends the lock set by doItemDragBegan, unless pauseScroll was called meanwhile; then the axes
    // stay locked until the resume. The handler comes last and finds the drag already finished.
    if (!scrollPaused) restoreAxis();
    scrollHandlers.call(dragEndedHandler, item, event);
}

// ---------------------------------------------------------------- buttons

bool RVScrollLayer::showScrollButton(const char* leftFile, const char* rightFile, float scale,
                                     const char* soundKey, Node* parent, float leftX, float leftY,
                                     float rightX, float rightY, stage::Ref* handlerTargetObject,
                                     SEL_RVTouchHandler handler) {
    // The handler and the sound are stored before the checks, so they are replaced even when the
    // call returns false.
    scrollHandlers.assign(scrollButtonHandler, handler, handlerTargetObject);
    scrollButtonSound = soundKey ? soundKey : "";
    // The buttons go into the layer's parent and not into the layer, because there they would
    // scroll away with the strip.
    Node* host = parent ? parent : getParent();
    if (!host) {
        stage::log(stage::kLogWarn, "RVScrollLayer", "%s: %s", "showScrollButton",
                   "no parent for the buttons");
        return false;
    }
    // Old buttons go first, so if a picture does not load the layer has no buttons at all, never a
    // mixed pair.
    removeScrollButton();
    RVSprite* left = leftFile ? RVSprite::create(leftFile) : nullptr;
    RVSprite* right = rightFile ? RVSprite::create(rightFile) : nullptr;
    if (!left || !right) {
        stage::log(stage::kLogWarn, "RVScrollLayer", "%s: %s", "scroll button picture does not load",
                   !left ? (leftFile ? leftFile : "(null)") : (rightFile ? rightFile : "(null)"));
        return false;
    }
    const bool h = isHScrollbox();
    struct Spec {
        RVSprite* sprite;
        int tag;
        float x;
        float y;
    };
    for (Spec spec : {Spec{left, kScrollButtonLeftTag, leftX, leftY},
                      Spec{right, kScrollButtonRightTag, rightX, rightY}}) {
        RVSprite* button = spec.sprite;
        button->setScale(scale);
        button->setTag(spec.tag);
        button->setVisible(false);
        button->RVBase::setOnClick(this, rvtouch_selector(RVScrollLayer::onScrollButtonClick));
        // Without pages and without a handler a click would have nothing to do, so the buttons
        // only show that the strip goes on.
        button->setClickAble(paged || handler != nullptr);
        button->setNewTouchPriority(touchPriority - 2);
        Point at(spec.x, spec.y);
        // Position (0, 0) means automatic placement, half a button inside the window's edge. With
        // a window from 0 to 300 and a button 40 wide, left goes to x 20 and right to x 280. In a
        // vertical strip the left button is at the top and the right one at the bottom.
        if (spec.x == 0 && spec.y == 0) {
            stage::Size size = button->getBoundingBox().size;
            const bool isLeft = spec.tag == kScrollButtonLeftTag;
            if (h) {
                at = Point(
                    isLeft ? scrollRect.getMinX() + size.width / 2 : scrollRect.getMaxX() - size.width / 2,
                    scrollRect.getMidY());
            } else {
                at = Point(scrollRect.getMidX(), isLeft ? scrollRect.getMaxY() - size.height / 2
                                                        : scrollRect.getMinY() + size.height / 2);
            }
        }
        button->setPosition(at);
        host->addChild(button, 9999, spec.tag);
        // The layer's own hold keeps the pointer valid even if the host removes the button.
        // removeScrollButton and the destructor give it back.
        button->retain();
    }
    scrollButtonLeft = left;
    scrollButtonRight = right;
    scrollButtonVisible(axisPosition());
    return true;
}

void RVScrollLayer::removeScrollButton() {
    for (RVSprite** slot : {&scrollButtonLeft, &scrollButtonRight}) {
        if (!*slot) continue;
        (*slot)->removeFromParent();
        (*slot)->release();
        *slot = nullptr;
    }
}

// Showing does not switch both buttons on: it asks again which of them suit the present position.
// Hiding applies to both at once.
void RVScrollLayer::setScrollButtonVisible(bool visible) {
    if (!visible) {
        if (scrollButtonLeft) scrollButtonLeft->setVisible(false);
        if (scrollButtonRight) scrollButtonRight->setVisible(false);
        return;
    }
    scrollButtonVisible(axisPosition());
}

void RVScrollLayer::scrollButtonVisible(float position) {
    // With scrolling off both buttons stay visible, as showPage then wraps round and each
    // direction leads somewhere.
    bool showLeft = true;
    bool showRight = true;
    if (scrollingEnabled) {
        const float lo = getMinPosition();
        const float hi = getMaxPosition();
        if (isHScrollbox()) {
            // For a range of -600 to 0, position 0 shows only the right button, -600 only the left
            // one, and anything between shows both. The vertical case is mirrored, since its strip
            // starts at the low end.
            showLeft = position < hi - kPositionEpsilon;
            showRight = position > lo + kPositionEpsilon;
        } else {
            showLeft = position > lo + kPositionEpsilon;
            showRight = position < hi - kPositionEpsilon;
        }
    }
    if (scrollButtonLeft) scrollButtonLeft->setVisible(showLeft);
    if (scrollButtonRight) scrollButtonRight->setVisible(showRight);
}

void RVScrollLayer::onScrollButtonClick(Node* button, void* touch) {
    // The page turns before the handler runs, so the handler already finds the new page in
    // getCurrentPage.
    if (paged) {
        if (button->getTag() == kScrollButtonLeftTag) showPrevPage();
        if (button->getTag() == kScrollButtonRightTag) showNextPage();
    }
    if (!scrollButtonSound.empty()) RVUtils::playEffect(scrollButtonSound.c_str());
    scrollHandlers.call(scrollButtonHandler, button, touch);
}

// ---------------------------------------------------------------- visibility and stage

void RVScrollLayer::setVisible(bool visible) {
    RVLayer::setVisible(visible);
    // The buttons are not children of the layer, so hiding the layer does not hide them. The fade
    // methods below include them for the same reason.
    setScrollButtonVisible(visible);
}

void RVScrollLayer::onEnter() {
    RVLayer::onEnter();
    // A layer the layout loader has not filled yet keeps its place.
    if (!items.empty()) loadFirstPageOnce(true, false);
}

void RVScrollLayer::runActionFadeIn(float duration, float delay, bool evenIfHidden, int depth,
                                    bool stopFirst) {
    RVLayer::runActionFadeIn(duration, delay, evenIfHidden, depth, stopFirst);
    for (RVSprite* button : {scrollButtonLeft, scrollButtonRight}) {
        // Buttons hidden for the current position are left out, so a fade does not bring back a
        // direction that has no more items.
        if (button && button->isVisible()) button->runActionFadeIn(duration, delay);
    }
}

void RVScrollLayer::runActionFadeOut(float duration, float delay, bool hideAtEnd, int depth, bool stopFirst) {
    RVLayer::runActionFadeOut(duration, delay, hideAtEnd, depth, stopFirst);
    for (RVSprite* button : {scrollButtonLeft, scrollButtonRight}) {
        if (button && button->isVisible()) button->runActionFadeOut(duration, delay, hideAtEnd);
    }
}

// ---------------------------------------------------------------- backgrounds

void RVScrollLayer::setBackground(RVBase* node, float x, float y) {
    // Kept alive across the moves: the new node may be the old one or belong to another parent.
    stage::RefPtr<Node> keep(node ? node->nodeInstance() : nullptr);
    if (background) background->nodeInstance()->removeFromParent();
    background = node;
    if (!node) return;
    keep->removeFromParent();
    keep->setPosition(x, y);
    // Behind the items, but in front of the gradient, which is added at a much lower order.
    addChild(keep.get(), -1000);
}

void RVScrollLayer::setBackgroundColor(const stage::Color4B& color) {
    // A plain colour is a gradient with two equal ends, so both calls share one node.
    setBackgroundGradientColor(color, color, Point(0, -1));
}

void RVScrollLayer::setBackgroundGradientColor(const stage::Color4B& start, const stage::Color4B& end,
                                               const Point& vector) {
    // The node is created and sized at the first call, so the strip has to be filled before it.
    // Later calls change just the colours, the opacities and the direction.
    if (!gradientBackground) {
        gradientBackground = stage::LayerGradient::create(start, end, vector);
        if (!gradientBackground) return;
        const float ww = scrollRect.size.width;
        const float wh = scrollRect.size.height;
        if (isHScrollbox()) {
            // One extra window on each side keeps the colour visible when the strip is pulled past
            // an end. With a window of 300 at x 0 and content of 900, it starts at -300 and is
            // 1500 wide.
            gradientBackground->setPosition(scrollRect.origin.x - ww, scrollRect.origin.y);
            gradientBackground->setContentSize(stage::Size(2 * ww + contentWidth, contentHeight));
        } else {
            gradientBackground->setPosition(scrollRect.origin.x, scrollRect.origin.y - contentHeight - wh);
            gradientBackground->setContentSize(stage::Size(contentWidth, 2 * wh + contentHeight));
        }
        addChild(gradientBackground, -999999);
        return;
    }
    gradientBackground->setStartColor(stage::Color3B(start.r, start.g, start.b));
    gradientBackground->setEndColor(stage::Color3B(end.r, end.g, end.b));
    gradientBackground->setStartOpacity(start.a);
    gradientBackground->setEndOpacity(end.a);
    gradientBackground->setVector(vector);
}
