// MakeupScene's category menus and item lists: a category button slides the
// item panel up with one page per theme of the category; an item is applied
// to the current hand; the flower print takes a pattern, then a colour from
// a palette that replaces the list.
#include <cstdio>
#include <string>

#include "app/DNGlobal.h"
#include "design/DNPageControl.h"
#include "design/DNScrollView.h"
#include "design/MakeupScene.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/nodes/RVTouchSize.h"
#include "framework/utils/RVUtils.h"
#include "model/CategoryInfo.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/Sequence.h"
#include "stage/base/StringFormat.h"

using stage::Point;

namespace {

/// Pages follow this order whatever the configuration lists.
constexpr const char* kPageThemes[] = {"live",     "stage",       "wedding", "princess",
                                       "festival", "dinnerParty", "common"};
// Fourteen entries fill the grid's two rows of seven exactly.
constexpr int kPaletteColours = 14;
constexpr float kItemSize = 80;
constexpr int kItemsPerRow = 7;
/// Items stand above their page's picture with room beneath them for the
/// highlight, which goes one lower (over the page, behind the item).
constexpr int kItemZ = 1;

// The returned text belongs to the node's user object, so it must not be used once the node may be
// gone. Null comes back for a null node, for a node without a user object and for one whose object
// is not a string.
const char* userText(const stage::Node* node) {
    auto* text = node ? dynamic_cast<stage::String*>(node->getUserObject()) : nullptr;
    return text ? text->getCString() : nullptr;
}

/// Moves a retained marker into `parent` just under `node`, at `position`.
void placeMarker(stage::Node* marker, stage::Node* node, const Point& position) {
    // The node itself must not be null. A node without a parent has no place for the marker, which
    // is then left as it was.
    stage::Node* parent = node->getParent();
    if (!marker || !parent) return;
    // A node can have only one parent, so the marker leaves its old one before it is added here.
    // Under the same parent changing its order is enough. Removal without cleanup keeps the marker
    // ready for reuse.
    if (marker->getParent() != parent) {
        marker->removeFromParentAndCleanup(false);
        parent->addChild(marker, node->getLocalZOrder() - 1);
    } else {
        parent->reorderChild(marker, node->getLocalZOrder() - 1);
    }
    marker->setPosition(position);
    marker->setVisible(true);
}

// The bounding box is in the parent's coordinates, so its centre can be given directly to a marker
// added beside the node, whatever the node's anchor point or scale.
Point boxCentre(const stage::Node* node) {
    stage::Rect box = node->getBoundingBox();
    return Point(box.getMidX(), box.getMidY());
}

}  // namespace

// Gives the centre of the item with this zero-based index. Seven items share the width with eight
// gaps: at a width of 640 the gap is (640 - 560) / 8 = 10, so index 0 is centred at x = 10 + 40 =
// 50 and index 1 at 20 + 120 = 140. A width below 560 makes the gap negative and the items
// overlap.
Point MakeupScene::itemGridPosition(int index, float width) {
    // Two rows of seven 80-point items with equal gaps; later items continue the lower row.
    const double gap = (static_cast<double>(width) - kItemsPerRow * kItemSize) / (kItemsPerRow + 1);
    // (220 - 160) / 3 = 20. The centres of the upper row are therefore at y = 40 + 115 + 120 = 275
    // and those of the lower row at 20 + 115 + 40 = 175.
    const double rowGap = (220.0 - 2 * kItemSize) / 3;
    const int n = index + 1;
    if (index < kItemsPerRow) {
        return Point(static_cast<float>(gap * n + (index + 0.5) * kItemSize),
                     static_cast<float>(2 * rowGap + 115 + kItemSize * 1.5));
    }
    // Index 7 starts the lower row with one gap and half an item, the same x as index 0.
    return Point(static_cast<float>(gap * (index - 6) + (index - kItemsPerRow + 0.5) * kItemSize),
                 static_cast<float>(rowGap + 115 + kItemSize * 0.5));
}

// Makes the button's category the current hand's category, then queues the panel's moves. The item
// list is not built here but by loadScrollItems in the middle of that queue, which reads the
// category back from the hand.
void MakeupScene::menuClicked(stage::Node* node, void*) {
    if (popMenu) popMenu->closeMenu(true, false);
    RVUtils::playEffect("pop");
    const char* category = userText(node);
    if (!category || !currentHand) return;
    const std::string c = category;

    sethandPopUIIsVisible(false);
    currentHand->setPenLayerVisible(false, true);
    // The theme button has no item list: it opens the chooser and leaves the item panel, the
    // highlights and the hand's category alone.
    if (c == "theme") {
        setupOptionalThemes(true, kChooserThemes, true);
        return;
    }
    // A rings hint still showing is withdrawn as soon as the player goes to another category.
    if (ringsHint && c != "rings") {
        ringsHint = false;
        showTutorial();
    }
    currentHand->makeCanvasDrawDisable();

    // Mark the button, just under it in its own menu.
    placeMarker(menuHighlight, node, boxCentre(node));
    if (menuHighlight) menuHighlight->setScale(node->getScale());
    if (itemHighlight) itemHighlight->setVisible(false);

    auto* panel = dynamic_cast<RVLayer*>(uiNodes.at("bottom_frame"));
    if (!panel) return;
    // A second tap on the open category closes the panel.
    const bool wasOpen = panel->isEnabled();
    // The old category has to be read and compared before setCurCategoryName below replaces it;
    // afterwards each tap would look like a second tap on the same button.
    stage::String* current = currentHand->getCurCategoryName();
    // Only the open category's own button closes the panel. The same category with the panel down
    // opens it, and a different category leaves it open or opens it.
    const bool open = current && current->getString() == c ? !wasOpen : true;

    currentHand->setCurCategoryName(c.c_str());
    CategoryInfo* info = currentHand->getCategoryInfo(c.c_str());
    const int mode = info ? info->getMakeupMode() : -1;
    // A category without info leaves both the sticker layer and the flower layer in the state they
    // had.
    if (GeometryLayer* geo = currentHand->getCurrentGeoLayer(); geo && info) {
        geo->touchActive = mode != kMakeupModeDraw && mode != kMakeupModeFlowerPrint;
        // The sticker panel is only ever closed here. It opens when a sticker has been placed, in
        // modelLayerEndSwitchItem, or when a finger that already has stickers is shown.
        if (mode != kMakeupModeGeometry) setfingerPopUIIsVisible(false);
    }
    if (FlowerPointLayer* flower = currentHand->getCurFlowerLayer(); flower && info) {
        flower->setEnabled(mode == kMakeupModeFlowerPrint, false);
    }

    // The enabled state takes its final value at once, before the panel has moved. Another tap, or
    // a call to setBottonFrameIsVisible, during the slide therefore judges by where the panel is
    // going and not by where it is.
    panel->setEnabled(open, true);
    setUpdownIsVisible(!open);
    if (stage::Node* stepBack = uiNodes.at("return")) {
        stepBack->setVisible(mode == kMakeupModeFlowerPrint || mode == kMakeupModeDraw);
    }

    // Items never take taps while the panel moves: down (when it was up), new list, up.
    stage::Vector<stage::FiniteTimeAction*> steps;
    steps.pushBack(stage::CallFunc::create([this] { setScrollItemsClickDisable(); }));
    // The old list slides out of view before it is replaced, so the player does not see the items
    // change in place.
    if (wasOpen) steps.pushBack(stage::MoveTo::create(0.2f, panel->getSavedPosition()));
    steps.pushBack(stage::CallFunc::create([this] { loadScrollItems(); }));
    // When the panel closes, the sequence ends without making the items clickable again.
    if (open) {
        // The saved position is the lowered one, and the panel rises by its scaled height: a
        // content height of 200 at scale 1.5 moves it up by 300.
        const Point up =
            panel->getSavedPosition() + Point(0, panel->getContentSize().height * panel->getScaleY());
        steps.pushBack(stage::MoveTo::create(kPanelMoveDuration, up));
        steps.pushBack(stage::CallFunc::create([this] { setScrollItemsClickAble(); }));
    }
    steps.pushBack(stage::DelayTime::create(0.1f));
    // Drops the steps left over from an earlier tap. The new sequence blocks the items again and
    // loads the list for the category set above.
    panel->stopAllActions();
    panel->runAction(stage::Sequence::create(steps));
    // placeMarker has already made the highlight visible, so it is hidden again here if this tap
    // closes the panel.
    if (menuHighlight) menuHighlight->setVisible(open);

    // The old list leaves the scroller about 0.2 seconds into the sequence at the latest, so by
    // this time its icons are no longer shown there.
    scheduleOnce(schedule_selector(MakeupScene::clearMemory), 0.8f);
}

// Falls back to a sprite without a picture, so a missing frame still yields a page and the page
// numbers counted by loadScrollItems stay right. Callers must have checked itemsScroller.
RVSprite* MakeupScene::addItemPage(const char* theme) {
    RVSprite* page = RVSprite::create(stage::formatString("game/menu/%s/frame.png", theme));
    if (!page) page = RVSprite::create();
    itemsScroller->addChild(page);
    return page;
}

// Rebuilds the item pages from the current hand's category. The old pages go before the category
// is looked up, so without a category or its info the scroller stays empty. It is also the way
// back from the flower palette, since the category does not change while that is shown.
void MakeupScene::loadScrollItems() {
    if (!itemsScroller) return;
    // The highlight may sit on a page that is about to go.
    if (itemHighlight) {
        itemHighlight->setVisible(false);
        itemHighlight->removeFromParentAndCleanup(false);
    }
    if (itemsPageControl) itemsPageControl->setNumberOfPages(0);
    itemsScroller->removeAllChildrenWithCleanup(true);

    stage::String* category = currentHand ? currentHand->getCurCategoryName() : nullptr;
    CategoryInfo* info = category ? currentHand->getCategoryInfo(category->getCString()) : nullptr;
    if (!info) return;
    if (itemsPageControl) itemsPageControl->setNumberOfPages(static_cast<int>(info->getThemes().size()));
    const std::string t0 = currentThemeName();
    const float width = itemsScroller->getContentSize().width;

    int k = 0;
    // Pages are numbered from 1. The first one is shown if the current theme has no page of its
    // own in this category.
    int selected = 1;
    for (const char* themeName : kPageThemes) {
        // Only themes the category has are counted. If it has just "stage" and "common", they
        // become pages 1 and 2, and with "stage" as the current theme page 1 is selected.
        ThemeInfo* theme = info->getTheme(themeName);
        if (!theme) continue;
        ++k;
        if (t0 == themeName) selected = k;
        // Items under "common" belong to no single theme, so their page takes the frame of the
        // current one.
        RVSprite* page = addItemPage(std::string(themeName) == "common" ? t0.c_str() : themeName);
        std::string directory = theme->getIconDirectory() ? theme->getIconDirectory()->getString() : "";
        // The configured folder may contain "current_theme" as a placeholder: with the theme
        // "wedding", "icons/current_theme/" becomes "icons/wedding/".
        RVUtils::replace(directory, "current_theme", t0);
        for (int i = 0; i < theme->getItemsCount(); ++i) {
            const int n = i + 1;
            // A missing icon leaves its place empty: places come from the item number.
            RVSprite* item = RVSprite::create(stage::formatString("%s%03i.png", directory.c_str(), n));
            if (!item) continue;
            item->setPosition(itemGridPosition(i, width));
            // The key is what menuItemClicked later splits at "#". The third item of the princess
            // theme in rings carries "rings#princess#003.png", so a category or theme name must
            // not contain that character.
            item->setUserObject(stage::String::create(
                stage::formatString("%s#%s#%03i.png", category->getCString(), theme->themeNameText(), n)));
            item->setTag(n);
            RVTouchSize::ensureMinimum(item);
            item->setOnClick(this, rvtouch_selector(MakeupScene::menuItemClicked));
            page->addChild(item, kItemZ);
        }
    }
    itemsScroller->setScrollToPage(selected, 0);
    if (itemsPageControl) itemsPageControl->setCurrentPage(selected);
}

// Applies the tapped item to the current hand according to the key set by loadScrollItems. Most
// categories go straight to switchItem; a nail shape over an existing design asks first, and a
// flower pattern opens its palette. Taps are dropped while itemsClickable is off, which is how
// menuClicked blocks them during the slide.
void MakeupScene::menuItemClicked(stage::Node* node, void*) {
    if (!itemsScroller || !itemsScroller->itemsClickable || !currentHand) return;
    stage::Vector<stage::String*> key = DNGlobal::stringSeparatorByString(userText(node), "#");
    // The three reads below need a category, a theme and a file name.
    if (key.size() < 3) return;
    const std::string c = key.at(0)->getString();
    const std::string theme = key.at(1)->getString();
    const std::string file = key.at(2)->getString();

    // The colour bottles' highlight sits a little lower, around the bottle.
    Point mark = boxCentre(node);
    if (c == "pure_color" || c == "glisten_color") mark.y -= 8;
    if (c == "gradual_color") mark.y -= 1;
    placeMarker(itemHighlight, node, mark);

    const char* effect = "click2";
    if (c == "nail_suit" || c == "finger_nail") effect = "nail";
    if (c == "diamond" || c == "diamondPaster" || c == "polymerClay" || c == "bracelet") effect = "diamond";
    if (c == "bg" || c == "handPrint") effect = "click";
    RVUtils::playEffect(effect);

    // The first ring chosen starts the rings hint in place of the hand hint. This is settled
    // before switchItem runs, because modelLayerEndSwitchItem marks the hint as done once the ring
    // has been switched.
    if (!s_ringsHintDone && !ringsHint && c == "rings") {
        handHint = false;
        ringsHint = true;
        showTutorial();
    }

    if (c == "finger_nail" && currentHand->getOwnDesign()) {
        // Another nail shape throws the design away: ask first.
        if (CategoryInfo* info = currentHand->getCategoryInfo("finger_nail")) {
            // The question's callback receives only a tag and the answer, so the chosen file waits
            // in the category info, where alertMsgCallbackDone picks it up.
            info->setSpriteFileName(stage::String::create(file));
        }
        RVUtils::showMessageYesNo(
            "Are you sure you want to choose another kind of nail? All changes will be lost.", kAskNailShape,
            this, rvcallback_selector(MakeupScene::alertMsgCallbackDone));
    } else if (c == "flowerPrint" && file == "001.png") {
        // Item 001 sets no image at all, and the pattern list stays in place because there is no
        // colour to choose.
        currentHand->setFlowerPrintImage(nullptr);
    } else if (c == "flowerPrint") {
        // The new pattern keeps the colour of the nail's dots.
        std::string colour = "002.png";
        // The colour is whatever follows the last underscore:
        // "game/kits/flowerPrint/dot/003/003_005.png" gives "005.png". Without a current image it
        // stays at colour 2, as entry 1 of the palette is used for going back.
        if (const char* current = currentHand->getCurFlowerImgFile()) {
            std::string path = current;
            if (size_t at = path.rfind('_'); at != std::string::npos) colour = path.substr(at + 1);
        }
        // "004.png" becomes "004"; with colour "005.png" the image is then
        // "game/kits/flowerPrint/dot/004/004_005.png".
        const std::string base = file.substr(0, file.find('.'));
        currentHand->setFlowerPrintImage(stage::formatString("game/kits/flowerPrint/dot/%s/%s_%s",
                                                             base.c_str(), base.c_str(), colour.c_str())
                                             .c_str());
        loadFlowerPalette(base);
    } else {
        currentHand->switchItem(c.c_str(), theme.c_str(), file.c_str());
    }
}

// Replaces the pattern list with a single page of colours for the pattern named by base. The
// entries do not carry "#" keys but the full path of the dot picture, and they have their own
// handler, so menuItemClicked never sees them. The caller must have checked itemsScroller.
void MakeupScene::loadFlowerPalette(const std::string& base) {
    if (itemHighlight) {
        itemHighlight->setVisible(false);
        itemHighlight->removeFromParentAndCleanup(false);
    }
    itemsScroller->removeAllChildrenWithCleanup(true);
    const std::string t0 = currentThemeName();
    RVSprite* page = addItemPage(t0.c_str());
    const float width = itemsScroller->getContentSize().width;
    for (int n = 1; n <= kPaletteColours; ++n) {
        RVSprite* entry = RVSprite::create(
            stage::formatString("game/kits/flowerPrint/icon/color/%s/%03i.png", t0.c_str(), n));
        // A missing colour icon leaves its place empty and the other colours keep theirs, because
        // the position comes from the number.
        if (!entry) continue;
        entry->setPosition(itemGridPosition(n - 1, width));
        entry->setUserObject(stage::String::create(
            stage::formatString("game/kits/flowerPrint/dot/%s/%s_%03i.png", base.c_str(), base.c_str(), n)));
        entry->setOnClick(this, rvtouch_selector(MakeupScene::setupFlowePrintImage));
        page->addChild(entry, kItemZ);
    }
    if (itemsPageControl) itemsPageControl->setNumberOfPages(1);
    itemsScroller->setScrollToPage(1, 0);
}

// Handles a tap in the palette. The path on the entry is complete, so it goes to the hand as it
// is.
void MakeupScene::setupFlowePrintImage(stage::Node* node, void*) {
    RVUtils::playEffect("click2");
    const char* path = userText(node);
    if (!path || !currentHand) return;
    // Colour 1 is the way back to the patterns.
    if (RVUtils::endWith(path, "001.png")) {
        // The path belongs to the tapped entry, which this call removes from the list, so it must
        // not be read afterwards.
        loadScrollItems();
    } else {
        currentHand->setFlowerPrintImage(path);
    }
}
