/*
 * Builds a row of dots and moves a mark along it. setSpriteFile and setCount store their values
 * and rebuild through recreateSprites, which tags dot i with i, and setSelectIndex finds the dots
 * again by those tags. A rebuild leaves the mark hidden, so a selection must follow it: setCount
 * and clone make one themselves, while setSpriteFile leaves it to the caller.
 */
#include "widgets/RVTrackBar.h"

#include "framework/nodes/RVSprite.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"

using stage::Node;
using stage::Point;

RVTrackBar* RVTrackBar::create() { return stage::makeAutoreleased(new RVTrackBar(), &RVTrackBar::init); }

bool RVTrackBar::init() {
    if (!RVLayer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

void RVTrackBar::setSpriteFile(const char* dot, const char* selected, float scale, float spacing) {
    hasDotFile = dot != nullptr;
    dotFile = dot ? dot : "";
    hasSelectedFile = selected != nullptr;
    selectedFile = selected ? selected : "";
    dotScale = scale;
    dotSpacing = spacing;
    recreateSprites();
}

void RVTrackBar::setCount(int n) {
    if (n <= 0) return;
    count = n;
    recreateSprites();
    setSelectIndex(1);
}

void RVTrackBar::recreateSprites() {
    removeAllChildren();
    // removeAllChildren drops the bar's hold on the mark, so this plain pointer must not outlive
    // the call.
    selectedSprite = nullptr;
    if (count < 1 || !hasDotFile) return;

    // The mark sets the step; without a mark picture the dots step by their own width.
    RVSprite* mark = hasSelectedFile ? RVSprite::create(selectedFile) : nullptr;
    if (!mark) {
        stage::log(stage::kLogWarn, "RVTrackBar", "%s: %s", "no selected mark",
                   hasSelectedFile ? selectedFile.c_str() : "(none)");
    }
    stage::Size markSize;
    if (mark) {
        // Scaled before it is measured, so that the bounding box includes the scale.
        mark->setScale(dotScale);
        mark->setAnchorPoint(Point::ZERO);
        mark->setVisible(false);
        addChild(mark, 1, kSelectedTag);
        selectedSprite = mark;
        markSize = mark->getBoundingBox().size;
    }

    for (int i = 0; i < count; ++i) {
        RVSprite* dot = RVSprite::create(dotFile);
        // One failed dot undoes the whole row, the mark included; the content size keeps its
        // former value.
        if (!dot) {
            stage::log(stage::kLogWarn, "RVTrackBar", "%s: %s", "dot picture does not load", dotFile.c_str());
            removeAllChildren();
            selectedSprite = nullptr;
            return;
        }
        dot->setScale(dotScale);
        dot->setAnchorPoint(Point::ZERO);
        if (!mark && i == 0) markSize = dot->getBoundingBox().size;
        // With a width of 10 and a spacing of 4, three dots stand at 0, 14 and 28, and the content
        // width below is 3 * 10 + 2 * 4 = 38.
        dot->setPosition(static_cast<float>(i) * (markSize.width + dotSpacing), 0);
        addChild(dot, 0, i);
    }
    setContentSize(
        stage::Size(markSize.width * static_cast<float>(count) + static_cast<float>(count - 1) * dotSpacing,
                    markSize.height));
}

void RVTrackBar::setSelectIndex(int index) {
    if (index < 0 || index >= count) return;
    // The start value -1 is also the mark's tag, so without this test the lookup would find the
    // mark instead of a dot.
    if (selectedIndex >= 0) {
        if (Node* previous = getChildByTag(selectedIndex)) previous->setVisible(true);
    }
    Node* dot = getChildByTag(index);
    if (selectedSprite && dot) {
        selectedSprite->setPosition(dot->getPosition());
        selectedSprite->setVisible(true);
    }
    selectedIndex = index;
    if (dot) dot->setVisible(false);
}

RVBase* RVTrackBar::clone(bool withEvents, bool /*deep*/) {
    RVTrackBar* copy = create();
    if (!copy) return nullptr;
    copyProperties(this, copy, withEvents);
    copy->hasDotFile = hasDotFile;
    copy->dotFile = dotFile;
    copy->hasSelectedFile = hasSelectedFile;
    copy->selectedFile = selectedFile;
    copy->dotScale = dotScale;
    copy->dotSpacing = dotSpacing;
    copy->count = count;
    // The rebuild reads the fields copied above; selecting comes after it because it needs the new
    // dots.
    copy->recreateSprites();
    copy->setSelectIndex(selectedIndex);
    return copy;
}
