/*
 * Lays out a row of identical dots and puts one other sprite in the place of the dot for the
 * current page. That sprite is made once at creation, while setNumberOfPages rebuilds the dots and
 * then calls setCurrentPage, so the number must be set before a page can be chosen. Both do
 * nothing without that sprite.
 */
#include "design/DNPageControl.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/nodes/Sprite.h"

using stage::Point;
using stage::Size;

DNPageControl* DNPageControl::create(const char* normal, const char* current, float dotSpacing) {
    return stage::makeAutoreleased(new DNPageControl(), &DNPageControl::initWithFiles, normal, current,
                                   dotSpacing);
}

bool DNPageControl::initWithFiles(const char* normal, const char* current, float dotSpacing) {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    normalFile = normal ? normal : "";
    currentDot = current ? stage::Sprite::create(current) : nullptr;
    if (currentDot) {
        addChild(currentDot, 20);
    } else {
        stage::log(stage::kLogWarn, "DNPageControl", "no current dot picture %s",
                   current ? current : "(null)");
    }
    spacing = dotSpacing;
    return true;
}

void DNPageControl::setNumberOfPages(int n) {
    if (!currentDot) return;
    setVisible(n > 1);
    for (stage::Sprite* dot : dots) removeChild(dot, true);
    dots.clear();
    numberOfPages = n;
    // The row starts and ends with one spacing: with spacing 20 and dots 10 wide the centres lie
    // at 25 and 55 and the width is 80.
    float x = spacing;
    float lastHeight = 0;
    for (int i = 0; i < n; ++i) {
        stage::Sprite* dot = stage::Sprite::create(normalFile);
        if (!dot) {
            stage::log(stage::kLogWarn, "DNPageControl", "no dot picture %s", normalFile.c_str());
            break;
        }
        Size size = dot->getContentSize();
        dot->setPosition(x + size.width / 2, size.height / 2);
        x = dot->getBoundingBox().getMaxX() + spacing;
        lastHeight = size.height;
        addChild(dot);
        dots.pushBack(dot);
    }
    setContentSize(Size(x, lastHeight));
    setCurrentPage(1);
}

void DNPageControl::setCurrentPage(int page) {
    if (page <= 0 || page > numberOfPages || !currentDot) return;
    // Fewer dots than pages means a dot picture failed to load, and dots.at could then reach past
    // the end.
    if (static_cast<int>(dots.size()) != numberOfPages) return;
    for (stage::Sprite* dot : dots) dot->setVisible(true);
    stage::Sprite* dot = dots.at(static_cast<size_t>(page - 1));
    dot->setVisible(false);
    currentDot->setPosition(dot->getPosition());
}
