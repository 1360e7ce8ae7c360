/*
 * Turns a toolbar into a pop-up menu: one main button opens and closes two lists of other buttons,
 * one laid out sideways and one up or down. A click on the main button goes through toggleMenu to
 * _openMenu or _closeMenu, which set the opened flag, move both lists and then update the main
 * button's picture. The lists hold tags, not nodes, and each operation looks the buttons up again,
 * so a tag without a button is skipped. Without a main button there is no position to start from,
 * and the lists are left alone.
 */
#include "panels/KPPopupMenu.h"

#include "framework/nodes/RVActionRemove.h"
#include "framework/nodes/RVSprite.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Hide.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Show.h"
#include "stage/base/Create.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"

using stage::Node;
using stage::Point;

namespace kp {

namespace {

// Copies the tags, so the caller's array need not outlive the call. A null array or a count of
// zero or less gives an empty list, not a null one.
std::unique_ptr<std::vector<int>> copyTags(const int* tags, int count) {
    auto list = std::make_unique<std::vector<int>>();
    if (tags && count > 0) list->assign(tags, tags + count);
    return list;
}

void eraseFirst(std::vector<int>* tags, int tag) {
    if (!tags) return;
    for (auto it = tags->begin(); it != tags->end(); ++it) {
        if (*it == tag) {
            // Erasing invalidates the iterator, so the loop must end here; a second entry with the
            // same tag stays.
            tags->erase(it);
            return;
        }
    }
}

}  // namespace

KPPopupMenu* KPPopupMenu::create(stage::Ref* ownerTarget, stage::SEL_MenuHandler handler) {
    return stage::makeAutoreleased(new KPPopupMenu(),
                                   [&](KPPopupMenu* popup) { return popup->init(ownerTarget, handler); });
}

KPPopupMenu::~KPPopupMenu() = default;

void KPPopupMenu::onMenuClick(stage::Ref* item) {
    // Holds a reference until the method returns, so the button stays alive even if something run
    // from here removes it.
    stage::RefPtr<stage::Ref> keepAlive(item);
    auto* node = dynamic_cast<Node*>(item);
    // The menu toggles before the click is passed on, so the base class's handling already sees
    // the new state. Clicks on other buttons are passed on without toggling.
    if (node && node->getTag() == mainItemTag) toggleMenu();
    KPToolbar::onMenuClick(item);
}

// ---------------------------------------------------------------- lists

void KPPopupMenu::setMainItemTag(int tag) {
    // The main tag and the lists may be set in either order: closeMenu does nothing until it has
    // both a list and a main button, and the later call then tucks the buttons away.
    mainItemTag = tag;
    closeMenu(horizontalItemTags.get(), true);
    closeMenu(verticalItemTags.get(), true);
}

void KPPopupMenu::setHorizontalItemTags(const int* tags, int count) {
    horizontalItemTags = copyTags(tags, count);
    closeMenu(horizontalItemTags.get(), true);
}

void KPPopupMenu::setVerticalItemTags(const int* tags, int count) {
    verticalItemTags = copyTags(tags, count);
    closeMenu(verticalItemTags.get(), true);
}

int KPPopupMenu::getHorizontalItemCount() const {
    return horizontalItemTags ? static_cast<int>(horizontalItemTags->size()) : 0;
}

int KPPopupMenu::getVerticalItemCount() const {
    return verticalItemTags ? static_cast<int>(verticalItemTags->size()) : 0;
}

// ---------------------------------------------------------------- open and close

void KPPopupMenu::openMenu(bool notify) {
    if (opened) return;
    toggleMenu();
    if (notify) {
        // Calls the base version explicitly. This class's own onMenuClick would toggle the menu
        // again and undo the opening.
        if (Node* main = getItemByTag(mainItemTag)) KPToolbar::onMenuClick(main);
    }
}

void KPPopupMenu::closeMenu(bool notify, bool immediately) {
    // An immediate close goes ahead even when the menu is not open, which puts the buttons back
    // behind the main one.
    if (!opened && !immediately) return;
    _closeMenu(!immediately);
    if (notify) {
        if (Node* main = getItemByTag(mainItemTag)) KPToolbar::onMenuClick(main);
    }
}

void KPPopupMenu::toggleMenu() {
    if (opened) {
        _closeMenu(true);
    } else {
        _openMenu();
    }
}

void KPPopupMenu::_openMenu() {
    Node* main = getItemByTag(mainItemTag);
    if (opened || !main) return;
    opened = true;
    // Fan out towards the middle of the screen: left from the right half, down from the upper half.
    stage::Size win = stage::Director::getInstance()->getWinSize();
    stage::Size box = main->getBoundingBox().size;
    const Point& p = main->getPosition();
    float dx = static_cast<float>(buttonSpace) + box.width;
    float dy = static_cast<float>(buttonSpace) + box.height;
    // For example, with a space of 10 and a main button 60 wide at x = 400 in a window 480 wide,
    // the step is -70, and the buttons land at 330, 260 and so on. A button exactly on the middle
    // line fans right or up.
    Point horizontal(p.x > win.width / 2 ? -dx : dx, 0);
    Point vertical(0, p.y > win.height / 2 ? -dy : dy);
    openMenu(horizontalItemTags.get(), horizontal, false);
    openMenu(verticalItemTags.get(), vertical, false);
    refreshMainItem();
}

void KPPopupMenu::_closeMenu(bool animated) {
    // Changed before refreshMainItem, which picks the picture from this flag.
    opened = false;
    closeMenu(horizontalItemTags.get(), !animated);
    closeMenu(verticalItemTags.get(), !animated);
    refreshMainItem();
}

void KPPopupMenu::openMenu(const std::vector<int>* tags, const Point& step, bool immediately) {
    Node* main = getItemByTag(mainItemTag);
    if (!tags || !main) return;
    Point p = main->getPosition();
    for (int tag : *tags) {
        Node* item = getItemByTag(tag);
        if (!item) continue;  // a missing button takes no place
        p = p + step;
        if (immediately) {
            item->setVisible(true);
            item->setPosition(p);
        } else {
            // Cancels a closing move still under way; otherwise its final Hide would make the
            // button vanish after reopening.
            item->stopAllActions();
            item->runAction(stage::Sequence::create(
                stage::Show::create(), stage::EaseBackOut::create(stage::MoveTo::create(kMoveDuration, p))));
        }
    }
}

// Without the immediate flag, buttons glide home from wherever they are, so a menu can be closed
// halfway through opening.
void KPPopupMenu::closeMenu(const std::vector<int>* tags, bool immediately) {
    Node* main = getItemByTag(mainItemTag);
    if (!tags || !main) return;
    const Point home = main->getPosition();
    int i = 0;
    for (int tag : *tags) {
        Node* item = getItemByTag(tag);
        if (!item) continue;
        if (immediately) {
            item->stopAllActions();
            item->setVisible(false);
            item->setPosition(home);
            // Stacked behind the main button, the first one nearest to it.
            item->setLocalZOrder(main->getLocalZOrder() - 1 - i);
        } else {
            item->stopAllActions();
            item->runAction(
                stage::Sequence::create(stage::MoveTo::create(kMoveDuration, home), stage::Hide::create()));
        }
        ++i;
    }
}

void KPPopupMenu::refreshMainItem() {
    auto* sprite = dynamic_cast<RVSprite*>(getItemByTag(mainItemTag));
    if (!sprite) return;
    if (opened) {
        sprite->loadSpriteTextureAddSuffix("_", "opened", false);
    } else {
        sprite->loadSpriteTextureRemoveSuffix("_", false);
    }
}

// An unknown tag leaves the menu and both lists unchanged.
void KPPopupMenu::removeItem(int tag) {
    Node* item = getItemByTag(tag);
    if (!item) return;
    if (opened) {
        // Closing comes first because it stops the actions of the listed buttons, which would
        // cancel a removal already scheduled. The delay keeps the button in place for its move
        // home.
        closeMenu(true, false);
        item->runAction(
            stage::Sequence::create(stage::DelayTime::create(kRemoveDelay), RVActionRemove::create()));
    } else {
        item->removeFromParentAndCleanup(true);
    }
    // The tag is dropped only after closing, so that the button still moves home with the rest. At
    // the next opening the buttons behind it each move up one place.
    eraseFirst(horizontalItemTags.get(), tag);
    eraseFirst(verticalItemTags.get(), tag);
}

}  // namespace kp
