// MakeupScene's control panels and pop-up menu: skin colours, apply to both
// hands and switching hands on the hand page; back, apply to all nails and
// step back on the finger page; the sticker buttons; home, reset, contest
// and more games in the pop-up menu; and the host's answers to the
// questions they ask.
#include <string>

#include "app/GameSettings.h"
#include "app/Welcome.h"
#include "design/MakeupScene.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/CategoryInfo.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/MoveTo.h"
#include "stage/services/UserDefault.h"

using stage::Point;

namespace {

constexpr const char* kApplyAllText = "Apply to All|Are you sure to apply this design to all nails?";
constexpr const char* kApplyBothText = "Apply to Both|Are you sure to apply these designs to both hands?";
constexpr const char* kResetText = "Reset?|Are you sure to reset?";
constexpr const char* kHomeText = "Are you sure to start over? All changes will be lost.";

// Only the first character counts: "Yes" passes, while null, an empty string, "No" and a
// lower-case "yes" all count as a refusal.
bool isYes(const char* answer) { return answer && answer[0] == 'Y'; }

}  // namespace

// Moves currentHand to the other hand. The old hand is hidden before the pointer changes, since
// afterwards it would no longer be reachable through currentHand. Callers must have checked
// currentHand; a null target leaves everything as it was. Both highlights go too, because they
// mark choices made for the hand being left.
void MakeupScene::showHand(ModelLayer* other) {
    if (!other) return;
    currentHand->setVisible(false);
    other->setVisible(true);
    currentHand = other;
    if (menuHighlight) menuHighlight->setVisible(false);
    if (itemHighlight) itemHighlight->setVisible(false);
}

// Runs one hand page button, chosen by its tag. The pop-up menu closes and the sound plays before
// the click interval is checked, so a tap that comes too soon still does those two things but
// starts no action.
void MakeupScene::handUIButtonDone(stage::Node* node, void*) {
    if (popMenu) popMenu->closeMenu(true, false);
    RVUtils::playEffect("button");
    if (!RVUtils::canClick(kButtonClickInterval) || !node || !currentHand) return;
    switch (node->getTag()) {
        case 1:
            // The panel's enabled state doubles as its open state, so passing the opposite value
            // makes this button a toggle.
            if (handPopUI) sethandPopUIIsVisible(!handPopUI->isEnabled());
            break;
        case 2:
            // Nothing is copied yet. The answer arrives in alertMsgCallbackDone under
            // kAskApplyBoth, and the copying is done there.
            RVUtils::showMessageYesNo(kApplyBothText, kAskApplyBoth, this,
                                      rvcallback_selector(MakeupScene::alertMsgCallbackDone));
            break;
        case 3: {
            // This has to come before showOtherHandOn, which reads currentHand to decide which
            // picture the button gets.
            showHand(getOtherHand());
            setBottonFrameIsVisible(false);
            sethandPopUIIsVisible(false);
            showOtherHandOn(dynamic_cast<RVSprite*>(node));
            showTutorial();
            break;
        }
        default:
            break;
    }
}

void MakeupScene::showOtherHandOn(RVSprite* button) {
    // The button always shows the other hand.
    if (!button) return;
    // The new picture is derived from the name of the present one, so its folder is kept. With the
    // left hand current, a name ending in "left_hand.png" becomes one ending in "right_hand.png";
    // a name that already shows the right hand has nothing to replace and is loaded again
    // unchanged.
    std::string file = button->getSpriteFileName();
    if (currentHand == leftHand) {
        RVUtils::replace(file, "left_hand.png", "right_hand.png");
    } else {
        RVUtils::replace(file, "right_hand.png", "left_hand.png");
    }
    button->loadSpriteTexture(file, false);
}

// Puts the skin whose number is the button's tag on both hands and stores it. skinChoice also
// stays set until the skin panel closes, where sethandPopUIIsVisible reports it; trying several
// colours in one visit to the panel therefore reports only the last.
void MakeupScene::switchSkinColor(stage::Node* node, void*) {
    RVUtils::playEffect("click2");
    if (!node) return;
    skinChoice = node->getTag();
    // Both hands always share the skin, and the next visit starts with it.
    const std::string file = RVUtils::createFileName("", skinChoice, 3);
    // Either hand may be null here, so each is checked on its own and a missing one does not keep
    // the other from changing.
    for (ModelLayer* hand : {currentHand, getOtherHand()}) {
        if (hand) hand->switchItem("hand_skin", "common", file.c_str());
    }
    stage::UserDefault::getInstance()->setIntegerForKey(kSkinKey, skinChoice);
    stage::UserDefault::getInstance()->flush();
    if (popMenu) popMenu->closeMenu(true, false);
}

// Runs one finger page button: tag 1 goes back to the hand, tag 2 asks before copying, tag 3 takes
// back a step. There is no click interval here as there is on the hand page, so quick taps on step
// back each reach undoLastStepDraw.
void MakeupScene::fingerUIButtonDone(stage::Node* node, void*) {
    RVUtils::playEffect("diamond");
    if (!node || !currentHand) return;
    switch (node->getTag()) {
        case 1:
            currentHand->showPage(kPageHand, 0);
            break;
        case 2:
            RVUtils::showMessageYesNo(kApplyAllText, kAskApplyAll, this,
                                      rvcallback_selector(MakeupScene::alertMsgCallbackDone));
            break;
        case 3:
            currentHand->undoLastStepDraw();
            break;
        default:
            break;
    }
}

// The tag is handed on unchanged as the operation for the sticker layer, so these buttons' tags
// and the values opertingGeoLayerSprites understands have to stay in step.
void MakeupScene::fingerUIPopButtonDone(stage::Node* node, void*) {
    RVUtils::playEffect("diamond");
    if (node && currentHand) currentHand->opertingGeoLayerSprites(node->getTag());
}

void MakeupScene::fingerUIButtonTouchAble(stage::Node* node, void*) {
    // Turning or zooming runs until the finger lifts.
    if (node && currentHand) currentHand->opertingGeoLayerSprites(node->getTag());
    RVUtils::playEffect("diamond");
}

void MakeupScene::fingerUIButtonTouchEnd(stage::Node*, void*) {
    // Ends what fingerUIButtonTouchAble started. The sticker layer is looked up afresh when the
    // finger lifts; with no hand or no such layer there is nothing to stop.
    if (GeometryLayer* stickers = currentHand ? currentHand->getCurrentGeoLayer() : nullptr) {
        stickers->stopActions();
    }
}

bool MakeupScene::fingerUIButtonWillMove(stage::Node*, void*) { return false; }

// Receives the taps of the pop-up menu and also those of the snapshot's buttons: a tag that
// matches no case falls through to snapshotButtonClicked. A new menu item therefore needs its own
// case, or its tap ends up there.
void MakeupScene::onPopmenuButtonsClicked(stage::Ref* item) {
    RVUtils::playEffect("button");
    auto* node = dynamic_cast<stage::Node*>(item);
    if (!node || !currentHand) return;
    switch (node->getTag()) {
        case kMainPopTag:
            moveMoreGameButton();
            currentHand->setPenLayerVisible(false, true);
            break;
        case kHomeTag:
        case kHiddenHomeTag:
            RVUtils::showMessageYesNo(kHomeText, kAskHome, this,
                                      rvcallback_selector(MakeupScene::onDialogCallBack));
            break;
        case kResetTag:
            RVUtils::showMessageYesNo(kResetText, kAskReset, this,
                                      rvcallback_selector(MakeupScene::onDialogCallBack));
            break;
        case kContestTag:
            RVUtils::umengEvent0("openAward,design");
            RVUtils::showAwardDialog(GameSettings::AppKey, GameSettings::AwardPageLink);
            break;
        case kMoreGameTag:
            popMenu->closeMenu(true, false);
            RVUtils::showMoreGameDialog(GameSettings::AppKey, GameSettings::DeveloperAppsLink);
            break;
        case kPhotoTag:
            screenShot();
            RVUtils::umengEvent0("camera,classic");
            break;
        case kCameraTag:
            // The button's position is relative to its parent, while the sheet is laid out on a
            // layer the size of the window, so the point is converted to world coordinates first.
            // A button without a parent has nothing to convert from and its position is used as it
            // is.
            showActionSheet(node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                              : node->getPosition());
            break;
        default:
            // The snapshot's buttons; the music switch works in the toolbar itself.
            snapshotButtonClicked(node->getTag());
            break;
    }
}

// Keeps the more games button clear of the menu's column: below it while the menu is open, at its
// saved place otherwise. Opening the menu also closes the skin, sticker and item panels.
void MakeupScene::moveMoreGameButton() {
    stage::Node* more = popMenu ? popMenu->getItemByTag(kMoreGameTag) : nullptr;
    auto* moreBase = dynamic_cast<RVSprite*>(more);
    if (!moreBase) return;
    // A slide still under way is dropped so that two moves never pull at the button together. Both
    // targets are computed from the saved position, not the present one, so repeated taps cannot
    // make it drift.
    more->stopAllActions();
    const Point saved = moreBase->getSavedPosition();
    if (popMenu->isOpened()) {
        // Below the opened column.
        stage::Node* main = popMenu->getItemByTag(kMainPopTag);
        // One step is the main button's height plus the gap between buttons. With a height of 60,
        // a gap of 10 and three vertical items the button lands 3 * 70 = 210 below its saved
        // place. Without a main button the height counts as 0.
        const float step = (main ? main->getBoundingBox().size.height : 0) + popMenu->getButtonSpace();
        const Point below(saved.x, saved.y - step * popMenu->getVerticalItemCount());
        more->runAction(stage::EaseBackOut::create(stage::MoveTo::create(0.2f, below)));
        sethandPopUIIsVisible(false);
        setfingerPopUIIsVisible(false);
        setBottonFrameIsVisible(false);
    } else {
        more->runAction(stage::MoveTo::create(0.2f, saved));
    }
}

// Carries out what was asked under kAskApplyAll, kAskApplyBoth or kAskNailShape. It acts on
// whichever hand is current when the answer comes; any answer but yes ends here.
void MakeupScene::alertMsgCallbackDone(int tag, const char* answer) {
    if (!isYes(answer) || !currentHand) return;
    switch (tag) {
        case kAskApplyAll:
            currentHand->applyAllFingers();
            currentHand->showPage(kPageHand, 0);
            break;
        case kAskApplyBoth: {
            ModelLayer* other = getOtherHand();
            if (!other) break;
            // The copy runs from currentHand to the other, so it must come before showHand swaps
            // the pointer; afterwards source and target would be reversed.
            currentHand->cloneToAnother(other);
            setBottonFrameIsVisible(false);
            sethandPopUIIsVisible(false);
            showHand(other);
            showTutorial();
            break;
        }
        case kAskNailShape: {
            // menuItemClicked stored the chosen nail's file in this category info before asking.
            // The name is copied into a string ahead of clearAll so that it does not depend on
            // what clearing does to the info. With no name the design is still cleared, but no
            // nail is switched.
            CategoryInfo* info = currentHand->getCategoryInfo("finger_nail");
            const std::string file = info ? info->spriteFileText() : "";
            currentHand->clearAll();
            if (!file.empty()) currentHand->switchItem("finger_nail", "common", file.c_str());
            break;
        }
        default:
            break;
    }
}

// Serves two kinds of answer: yes or no from the contest, home and reset questions, and a picture
// path from the camera screen.
void MakeupScene::onDialogCallBack(int tag, const char* answer) {
    // Has to be tested before isYes: under this tag the answer is a file path, which would
    // normally be taken for a refusal.
    if (tag == kCameraTag) {
        showCameraPicture(answer);
        return;
    }
    if (!isYes(answer) || !currentHand) return;
    if (tag == kAskContest) {
        sendContestEntry();
    } else if (tag == kAskHome) {
        RVUtils::showScene(Welcome::scene(), 0.5f);
    } else if (tag == kAskReset) {
        if (popMenu) popMenu->closeMenu(true, false);
        sethandPopUIIsVisible(false);
        // With no current category, the next tap on any category button counts as a new choice in
        // menuClicked and opens the item panel.
        currentHand->setCurCategoryName(static_cast<const char*>(nullptr));
        setBottonFrameIsVisible(false);
        if (stage::Node* stepBack = uiNodes.at("return")) stepBack->setVisible(false);
        currentHand->setPenLayerVisible(false, true);
        setfingerPopUIIsVisible(false);
        currentHand->reset();
        clearMemory(0);
    }
}
