// MakeupScene's snapshot: the photo button hides the controls, puts the
// game's logo in the corner away from the designed hand's thumb for the
// capture only, and shows the capture in the snapshot frame with buttons to
// mail it, upload it, save it to the album or enter it in the weekly contest.
// Closing the frame brings the controls, the banner and an interstitial back.
#include <string>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "app/GameSettings.h"
#include "design/DNScrollView.h"
#include "design/MakeupScene.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "panels/KPSnapshotLayer.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"

using stage::Point;

namespace {

constexpr const char* kLogoFile = "game/kits/show/logo_001.png";
constexpr float kLogoMargin = 15;
constexpr const char* kAlbumPrefix = "Varnelle";
constexpr const char* kContestQuestion =
    "Best Nails of the Week!| Challenge for the weekly nails award. Send us the awesome photos about your "
    "design.";
// The mail text is a single string whose parts are divided by bars. Nothing stands before the
// first bar here, and snapshotButtonClicked appends the store link, one more bar and the path of
// the saved picture.
constexpr const char* kShareMailText =
    "|Varnelle!|Look at the best app for you!\n\nIt's the funnest game for Girls.\n\nHere is a link to "
    "Varnelle in the App Store: ";
// This text ends in its own bar, because sendContestEntry puts the address in front of it and the
// picture's path straight behind it.
constexpr const char* kContestMailText =
    "|Submit for Nail Design Contest!|Tell us your story about Nail Design.|";
constexpr float kSmallButtonScale = 0.65f;

}  // namespace

// The order matters: the controls are hidden, the logo is added, the capture is taken, then the
// hint and the logo are undone. The controls are still hidden on return; the close button brings
// them back through snapshotButtonClicked.
void MakeupScene::screenShot() {
    // Tested before anything is hidden, so a tap refused here leaves the scene as it was.
    if (!RVUtils::canClick(kScreenShotInterval)) return;
    // 1.
    RVUtils::playEffect("camera");
    doEventBeginOrEndScreenShot(false);

    // 2. The logo stays clear of the hand: bottom right for the left hand, bottom left for the right.
    stage::Director* director = stage::Director::getInstance();
    const Point origin = director->getVisibleOrigin();
    const stage::Size win = director->getWinSize();
    RVSprite* logo = RVSprite::create(kLogoFile);
    if (logo) {
        logo->setScale(TO_SCALE_WIDTH);
        if (currentHand == leftHand) {
            // The anchor is the logo's own bottom right corner, so its size need not be known.
            // With a window 640 wide and origin.x at 20, the corner lands at 640 - 20 - 15 = 605,
            // which is 35 from the right edge, just as the other branch leaves 35 on the left.
            logo->setAnchorPoint(Point(1, 0));
            logo->setPosition(win.width - origin.x - kLogoMargin, origin.y + kLogoMargin);
        } else {
            logo->setAnchorPoint(Point(0, 0));
            logo->setPosition(origin.x + kLogoMargin, origin.y + kLogoMargin);
        }
        addChild(logo, kLogoZOrder);
    } else {
        stage::log(stage::kLogWarn, "MakeupScene", "no logo %s", kLogoFile);
    }

    // 3. to 5. The logo is only in the capture; a tutorial hint pointing at a nail is not in it.
    const bool finger = currentHand && currentHand->getPage() == kPageFinger;
    // Remembered so that a hint that was already hidden is not switched on after the capture.
    const bool hint = tutorialLayer && tutorialLayer->isVisible();
    if (hint) tutorialLayer->setVisible(false);
    // The hint returns and the logo goes straight after this call, so the picture has to be taken
    // before it returns. With no current hand the capture counts as one of the whole hand.
    presentSnapshot(finger ? kSnapshotFinger : kSnapshotHand, stage::Rect(), true);
    if (hint) tutorialLayer->setVisible(true);
    if (logo) logo->removeFromParentAndCleanup(true);
}

void MakeupScene::presentSnapshot(int kind, const stage::Rect& area, bool withFlash) {
    setSnapShotLayer(kind);
    if (snapshotLayer) snapshotLayer->snapShow(this, area, withFlash, true);
}

void MakeupScene::setSnapShotLayer(int kind) {
    // The former layer must leave the scene before the pointer is overwritten, or it would stay on
    // screen with no member left to remove it by.
    if (snapshotLayer) snapshotLayer->removeFromParentAndCleanup(true);
    snapshotLayer = kp::KPSnapshotLayer::create();
    if (!snapshotLayer) return;
    snapshotLayer->setOnButtonClick(this, menu_selector(MakeupScene::onPopmenuButtonsClicked));
    addChild(snapshotLayer, kSnapshotZOrder);

    // With a width factor of 2 the small buttons are drawn at 0.65 * 2 = 1.3, the close button at
    // 2.
    const float small = kSmallButtonScale * TO_SCALE_WIDTH;
    auto add = [this](const char* file, int tag, float scale) {
        const bool close = tag == kSnapshotCloseTag;
        snapshotLayer->addButton(file, tag, scale, 0, 0, close ? nullptr : "_", close ? nullptr : "selected",
                                 kPopMenuPriority);
    };
    switch (kind) {
        case 2:
            add("button/snapshot/close.png", kSnapshotCloseTag, TO_SCALE_WIDTH);
            add("button/snapshot/email.png", kSnapshotMailTag, TO_SCALE_WIDTH);
            add("button/snapshot/photos.png", kSnapshotAlbumTag, TO_SCALE_WIDTH);
            break;
        case kSnapshotFinger:
        case kSnapshotHand:
            add("button/snapshot/close.png", kSnapshotCloseTag, TO_SCALE_WIDTH);
            // The contest button comes with the whole hand; a finger capture gets the other four.
            if (kind == kSnapshotHand) add("button/snapshot/contest.png", kSnapshotContestTag, small);
            add("button/snapshot/facebook.png", kSnapshotFacebookTag, small);
            add("button/snapshot/email.png", kSnapshotMailTag, small);
            add("button/snapshot/photos.png", kSnapshotAlbumTag, small);
            break;
        default:
            break;
    }
}

// Called with false before the capture and with true when the frame is closed. Both calls go
// through the same nodes, so a control hidden here has to be shown again by the same line.
void MakeupScene::doEventBeginOrEndScreenShot(bool show) {
    // 1.
    if (currentHand) currentHand->setPenLayerVisible(false, false);
    // 2. and 3.
    if (popMenu) {
        popMenu->setVisible(show);
        popMenu->setEnabled(show, true);
    }
    if (!show) {
        // Folding the menu belongs to hiding alone: on the way back it reappears closed.
        if (popMenu) popMenu->closeMenu(true, false);
        RVUtils::hideAds();
    } else if (showAds) {
        Common::showAds();
        Common::showChartBoost(false, false, 0);
    }
    // 4. The panels of the page shown.
    const bool finger = currentHand && currentHand->getPage() == kPageFinger;
    RVLayer* panel = finger ? fingerUI : handUI;
    RVLayer* popPanel = finger ? fingerPopUI : handPopUI;
    if (panel) panel->setVisible(show);
    if (popPanel) popPanel->setVisible(show);
    // 5. Only visibility: the item panel keeps its place, up or down.
    if (stage::Node* toolbar = uiNodes.at("bottom_bg")) toolbar->setVisible(show);
    if (menuScroller) menuScroller->setVisible(show);
    if (stage::Node* items = uiNodes.at("bottom_frame")) items->setVisible(show);
}

// Returns true when the tag belongs to the snapshot frame, which says nothing about whether the
// mail or upload succeeded. False leaves the tag for the caller to deal with.
bool MakeupScene::snapshotButtonClicked(int tag) {
    switch (tag) {
        case kSnapshotCloseTag:
            doEventBeginOrEndScreenShot(true);
            // The capture is released on closing and not by the other buttons, so the same picture
            // can be mailed, uploaded and saved in turn.
            RVUtils::releaseLastScreenShot();
            return true;
        case kSnapshotMailTag: {
            const std::string path = RVUtils::saveLastScreenShot(true, false);
            const std::string text = std::string(kShareMailText) + GameSettings::StoreWebLink + "|" + path;
            RVUtils::callaction_void(2, text.c_str());
            return true;
        }
        case kSnapshotFacebookTag: {
            const std::string path = RVUtils::saveLastScreenShot(true, false);
            RVUtils::facebookUploadPhoto(path.c_str(), "", GameSettings::FacebookAppId);
            return true;
        }
        case kSnapshotAlbumTag:
            RVUtils::saveLastScreenShotToSystemAlbum(kAlbumPrefix, true, false);
            return true;
        case kSnapshotContestTag:
            // Nothing is sent yet: the answer arrives in onDialogCallBack, marked with
            // kAskContest.
            RVUtils::showMessageYesNo(kContestQuestion, kAskContest, this,
                                      rvcallback_selector(MakeupScene::onDialogCallBack));
            return true;
        default:
            return false;
    }
}

void MakeupScene::sendContestEntry() {
    RVUtils::umengEvent0("contest");
    // Gives address, title, message and path with a bar between each, the same order of parts as
    // the share mail, whose address part is left empty.
    const std::string text = std::string(GameSettings::ContestAddress) + kContestMailText +
                             RVUtils::saveLastScreenShot(true, false);
    RVUtils::callaction_void(2, text.c_str());
}
