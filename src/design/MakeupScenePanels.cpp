// MakeupScene's reports from its hands and lists, and the show and hide
// operations of its panels: each keys on the panel's enabled state, so a
// repeated call with the same value does nothing (and never restarts a
// bounce). Also the toolbar's slide button and the empty-space tap.
#include <algorithm>
#include <string>

#include "design/DNPageControl.h"
#include "design/DNScrollView.h"
#include "design/MakeupScene.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/CategoryInfo.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/render/TextureCache.h"

using stage::Point;
using stage::Size;

namespace {

stage::Director* director() { return stage::Director::getInstance(); }

// Null for a null node as well as for a node of another class, so callers need only one check.
RVSprite* spriteOf(stage::Node* node) { return dynamic_cast<RVSprite*>(node); }

}  // namespace

// ---------------------------------------------------------------- delegates

void MakeupScene::modelLayerTurnedToPage(_PageType page) {
    // The menu is closed before initPopMenu sets it up again for the page now showing.
    if (popMenu) {
        popMenu->closeMenu(true, false);
        initPopMenu();
    }
    setBottonFrameIsVisible(false);
    // Set here as well because setBottonFrameIsVisible returns early when the panel is already
    // down and then touches neither the highlights nor the slide button.
    if (menuHighlight) menuHighlight->setVisible(false);
    if (itemHighlight) itemHighlight->setVisible(false);
    setUpdownIsVisible(true);

    if (page == kPageHand) {
        if (!handUI) return;
        handUI->setVisible(true);
        sethandPopUIIsVisible(false);
        if (fingerUI) fingerUI->setVisible(false);
        setfingerPopUIIsVisible(false);
        // The category menu keeps the hand's categories on page 1 and the finger's on page 2.
        if (menuScroller) menuScroller->setScrollToPage(1, 0.15f);
    } else if (page == kPageFinger) {
        if (!handUI) return;
        // Reaching a finger withdraws the hints of the hand page and marks the finger hint as
        // done. The flags are set before showTutorial so that it works from the new state.
        handHint = false;
        ringsHint = false;
        s_fingerHintDone = true;
        showTutorial();
        handUI->setVisible(false);
        sethandPopUIIsVisible(false);
        if (fingerUI) fingerUI->setVisible(true);
        GeometryLayer* stickers = currentHand ? currentHand->getCurrentGeoLayer() : nullptr;
        // The sticker panel opens only if this finger already carries stickers; otherwise there is
        // nothing for its buttons to work on.
        setfingerPopUIIsVisible(stickers && !stickers->getStickers().empty());
        if (menuScroller) menuScroller->setScrollToPage(2, 0.15f);
    }
}

// Shows the given sticker in the sticker panel's preview and opens the panel. A null sprite, or
// one without a texture, puts the placeholder there and closes it. Outside the finger page the
// call is ignored.
void MakeupScene::changePopImage(RVSprite* sprite) {
    auto* preview = dynamic_cast<stage::Sprite*>(uiNodes.at("pop_image"));
    if (!preview || !currentHand || currentHand->getPage() != kPageFinger) return;
    // Read first and set again after initWithTexture, so the preview stays in place whatever
    // initialising it anew does to the anchor.
    const Point anchor = preview->getAnchorPoint();
    if (sprite && sprite->getTexture()) {
        preview->initWithTexture(sprite->getTexture());
        const Size size = preview->getContentSize();
        // The smaller ratio fits the picture into 45 by 45 without distortion: 90 by 60 gives
        // min(0.5, 0.75) = 0.5 and is shown at 45 by 30. Smaller pictures are enlarged the same
        // way. The check above avoids dividing by a zero size.
        if (size.width > 0 && size.height > 0) preview->setScale(std::min(45 / size.width, 45 / size.height));
        preview->setAnchorPoint(anchor);
        setfingerPopUIIsVisible(true);
    } else {
        if (stage::Texture2D* none =
                stage::TextureCache::getInstance()->addImage(RVSprite::kPlaceholderFile)) {
            preview->initWithTexture(none);
            preview->setAnchorPoint(anchor);
        }
        setfingerPopUIIsVisible(false);
    }
}

// Follows up a finished item switch: a new background is loaded, a sticker opens its panel and a
// ring ends the rings hint. The current hand is preferred to the reporting one, which may be the
// hidden hand, as when switchSkinColor changes both.
void MakeupScene::modelLayerEndSwitchItem(ModelLayer* layer, const char* category) {
    ModelLayer* hand = currentHand ? currentHand : layer;
    if (!hand || !category) return;
    const std::string name = category;
    if (name == "bg") {
        CategoryInfo* info = hand->getCategoryInfo("bg");
        const char* file = info ? info->spriteFileText() : "";
        stage::log(stage::kLogDebug, "RVUtils", "call bg file:%s", file);
        loadBackground(file);
        clearMemory(0);
    } else if (CategoryInfo* info = hand->getCategoryInfo(category)) {
        if (info->getMakeupMode() == kMakeupModeGeometry) setfingerPopUIIsVisible(true);
    }
    // Completes the hint begun in menuItemClicked. With the flag set, further rings no longer
    // start it.
    if (!s_ringsHintDone && name == "rings") {
        s_ringsHintDone = true;
        showTutorial();
    }
}

void MakeupScene::scrollViewDidEndDecelerating(DNScrollView* view) {
    if (view == itemsScroller && itemsPageControl) {
        itemsPageControl->setCurrentPage(view->currentPage);
    } else if (view == themeScroller && themePageControl) {
        themePageControl->setCurrentPage(view->currentPage);
    }
}

void MakeupScene::scrollToAnotherPage(DNScrollView* view, int) {
    if (view == themeScroller) RVUtils::playEffect("fly");
}

// ---------------------------------------------------------------- panels

void MakeupScene::setBottonFrameIsVisible(bool visible) {
    // Raises or lowers the item panel without rebuilding its list, unlike menuClicked. Both the
    // panel and its background node must exist.
    auto* panel = dynamic_cast<RVLayer*>(uiNodes.at("bottom_frame"));
    if (!panel || !uiNodes.at("bottom_bg")) return;
    if (panel->isEnabled() == visible) return;
    panel->setEnabled(visible, true);
    // For this panel the saved position is the lowered one. Starting from it, and not from the
    // present position, gives the right end point even if a slide is interrupted.
    Point target = panel->getSavedPosition();
    if (visible) target.y += panel->getContentSize().height * panel->getScaleY();
    // This also drops the rest of a sequence started by menuClicked, including a list load or the
    // re-enabling of the items that had not run yet.
    panel->stopAllActions();
    panel->runAction(stage::MoveTo::create(kPanelMoveDuration, target));
    if (itemHighlight) itemHighlight->setVisible(false);
    // The toolbar's slide button is offered only while the item panel is down.
    setUpdownIsVisible(!visible);
    if (menuHighlight) menuHighlight->setVisible(visible);
}

void MakeupScene::setUpdownIsVisible(bool visible) {
    RVSprite* button = spriteOf(uiNodes.at("up_down"));
    if (!button) return;
    button->stopAllActions();
    // The button's enabled state changes at once; only its opacity takes time.
    button->setEnabled(visible, true);
    button->runAction(stage::FadeTo::create(kPanelMoveDuration, visible ? 255 : 0));
}

// Moves a side panel in or out. Coming in, it goes to its saved position, overshoots by
// kBounceDistance and returns; going out, only x changes. The saved position is the visible one
// here, the opposite of the item panel. The enabled state is set at the start, so callers that
// test it see the state being moved to.
void MakeupScene::slidePanel(RVLayer* panel, bool visible, bool recursive, float outX) {
    panel->stopAllActions();
    panel->setEnabled(visible, recursive);
    if (visible) {
        const Point saved = panel->getSavedPosition();
        panel->runAction(
            stage::Sequence::create(stage::MoveTo::create(kPanelMoveDuration, saved),
                                    stage::MoveTo::create(kBounceDuration, saved + Point(kBounceDistance, 0)),
                                    stage::MoveTo::create(kBounceDuration, saved)));
    } else {
        panel->runAction(stage::MoveTo::create(kPanelMoveDuration, Point(outX, panel->getPositionY())));
    }
}

void MakeupScene::sethandPopUIIsVisible(bool visible) {
    if (!handPopUI || handPopUI->isEnabled() == visible) return;
    slidePanel(handPopUI, visible, false, director()->getWinSize().width + kSkinPanelOut);
    // The skin is reported when the panel closes, as "skin,3" for number 3. Setting the choice
    // back to 0 keeps a later closing without a new choice from reporting it again.
    if (!visible && skinChoice > 0) {
        RVUtils::umengEvent0(("skin," + std::to_string(skinChoice)).c_str());
        skinChoice = 0;
    }
}

void MakeupScene::setfingerPopUIIsVisible(bool visible) {
    if (!fingerPopUI || fingerPopUI->isEnabled() == visible) return;
    slidePanel(fingerPopUI, visible, true, director()->getWinSize().width + kFingerPanelOut);
}

void MakeupScene::setScrollItemsClickAble() {
    if (itemsScroller) itemsScroller->itemsClickable = true;
}

// Only menuItemClicked reads this flag; the palette's entries and the page scrolling do not depend
// on it here.
void MakeupScene::setScrollItemsClickDisable() {
    if (itemsScroller) itemsScroller->itemsClickable = false;
}

// Lowers the toolbar or brings it back. The direction is taken from where the toolbar stands, and
// the button's picture is switched to match the next tap.
void MakeupScene::upDownBtnDone(stage::Node* node, void*) {
    if (!RVUtils::canClick(kButtonClickInterval)) return;
    RVUtils::playEffect("button");
    RVSprite* button = spriteOf(node);
    RVSprite* toolbar = button ? spriteOf(button->getParent()) : nullptr;
    if (!toolbar) return;
    std::string file = button->getSpriteFileName();
    Point target = toolbar->getSavedPosition();
    // The 10 points of slack let a toolbar slightly below the visible edge still count as raised.
    // With the edge and the saved y at 0 and a scaled height of 100, the first tap moves it to
    // -100; as that is below -10, the next tap brings it back to 0.
    if (toolbar->getPositionY() >= director()->getVisibleOrigin().y - 10) {
        target.y -= toolbar->getContentSize().height * toolbar->getScaleY();
        RVUtils::replace(file, "down.png", "up.png");
    } else {
        RVUtils::replace(file, "up.png", "down.png");
    }
    toolbar->stopAllActions();
    toolbar->runAction(stage::MoveTo::create(0.2f, target));
    button->loadSpriteTexture(file, false);
}

void MakeupScene::uiControlLayerClicked(stage::Node*, void*) {
    setBottonFrameIsVisible(false);
    if (currentHand) currentHand->setPenLayerVisible(false, true);
    if (popMenu) popMenu->closeMenu(true, false);
    sethandPopUIIsVisible(false);
}
