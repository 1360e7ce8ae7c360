/*
 * Builds the home screen and routes its taps. The init methods load the layout, bar and dialogs
 * and keep borrowed pointers, which stay null when a layout or picture is missing, so the handlers
 * test them before use. Bar items and information buttons are told apart by tag, each group in one
 * handler. Play goes through the gallery question, a sparkle and a delayed scene switch, while the
 * crown works out the days left just before its dialog opens. The bob and the host's button start
 * on entry and stop on exit.
 */
#include "app/Welcome.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Common.h"
#include "app/DNGlobal.h"
#include "app/GameApplication.h"
#include "app/GameSettings.h"
#include "app/HomeDesigns.h"
#include "design/MakeupScene.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/loading/RVSpritePList.h"
#include "framework/nodes/RVSprite.h"
#include "framework/nodes/RVTouchSize.h"
#include "framework/utils/RVUtils.h"
#include "model/DesignStore.h"
#include "panels/KPModalDialog.h"
#include "panels/KPToolbar.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/nodes/Sprite.h"
#include "stage/particles/ParticleSystem.h"
#include "stage/services/UserDefault.h"
#include "stage/text/LabelTTF.h"

namespace {

constexpr const char* kTag = "Welcome";
constexpr int kCrownBobActionTag = 1140;
// Indexed by tag: the order must match kInfoCloseTag (0) to kInfoRateTag (3), or a button would
// run another one's action.
constexpr const char* kInfoButtonNames[] = {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"};
constexpr const char* kRatingMessage =
    "If you like this game please rate it to keep free updates coming. Thanks!";
constexpr const char* kFeedbackSubject = "Feedback about Varnelle!(Android) V";
constexpr int kVersionAction = 18;
constexpr int kMailAction = 2;

stage::Point windowCentre() {
    stage::Size win = stage::Director::getInstance()->getWinSize();
    return stage::Point(win.width / 2, win.height / 2);
}

/// Scale 0.9 in 1 s, back to 1.0 in 1 s, for ever.
stage::Action* pulseForever() {
    return stage::RepeatForever::create(
        stage::Sequence::create(stage::ScaleTo::create(1.0f, 0.9f), stage::ScaleTo::create(1.0f, 1.0f)));
}

/// The height of a bar button's centre: `preferred` above the bottom edge, or
/// higher when the button would be cut by the edge there (its bottom then
/// stays 3 points above the edge, as the crown's does).
float barCentreY(const stage::Node* button, float bottom, float preferred) {
    // The box is the scaled one, so scale the button first. A height of 80 gives max(30, 43) = 43;
    // a height of 40 gives max(30, 23) = 30, which leaves its bottom 10 above the edge.
    const float half = button->getBoundingBox().size.height / 2;
    return bottom + std::max(preferred, 3 + half);
}

/// A layout centred on its position (layers ignore the anchor otherwise).
void centreOn(stage::Node* node, const stage::Point& position, float scale) {
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(stage::Point(0.5f, 0.5f));
    node->setScale(scale);
    node->setPosition(position);
}

}  // namespace

stage::Scene* Welcome::scene() {
    stage::Scene* scene = stage::Scene::create();
    Welcome* layer = Welcome::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Welcome* Welcome::create() { return stage::makeAutoreleased(new Welcome(), &Welcome::init); }

bool Welcome::init() {
    // Only the base layer can make init fail; a missing layout, picture or dialog leaves a gap in
    // the scene instead.
    if (!stage::Layer::init()) return false;
    initBottomBar();
    initAwardDialog();
    designs = HomeDesigns::create(this, DesignStore::defaultRoot());
    // Drawing order among this layer's children: home layout 0, foreground and bar 1, designs and
    // information dialog 2, award dialog 4.
    if (designs) addChild(designs, 2);
    return true;
}

void Welcome::initBottomBar() {
    stage::Director* director = stage::Director::getInstance();
    const stage::Point origin = director->getVisibleOrigin();
    const stage::Size visible = director->getVisibleSize();
    const stage::Point centre = windowCentre();

    homeLayout = RVLayerJson::create("game/json/home.json");
    if (homeLayout) {
        centreOn(homeLayout, centre, TO_SCALE_WIDTH);
        addChild(homeLayout, 0);
    }

    if (stage::Sprite* foreground = stage::Sprite::create("game/welcome/fg.png")) {
        foreground->setAnchorPoint(stage::Point(0, 0));
        foreground->setPosition(origin);
        foreground->setScale(TO_SCALE_WIDTH);
        addChild(foreground, 1);
    }

    if (RVSprite* play = homeLayout ? homeLayout->getSubSpriteByKey("play") : nullptr) {
        play->noClickMoveEffect();
        play->runAction(pulseForever());
        play->setOnClick(this, rvtouch_selector(Welcome::onPlayGame));
    } else {
        stage::log(stage::kLogWarn, kTag, "the home layout has no play button");
    }

    bottomBar = kp::KPToolbar::toolbar(this, menu_selector(Welcome::onBottomBarClicked));
    // Never seen, this item exists for its tag, under which onBottomBarClicked handles the back
    // key.
    if (RVSprite* back = bottomBar->addSpriteMenuItem("base/none.png", 0, 0, kBackTag, 1.0f, nullptr, nullptr,
                                                      0, kBarTouchPriority)) {
        back->setVisible(false);
    }
    crownButton = bottomBar->addSpriteMenuItem("button/crown02.png", 0, 0, kCrownTag, TO_SCALE_WIDTH, nullptr,
                                               nullptr, 0, kBarTouchPriority);
    // Without a crown the information button starts from the left margin; with one, from the
    // crown's right edge.
    float infoX = origin.x + 10;
    if (crownButton) {
        crownButton->setAnchorPoint(stage::Point(0, 0.5f));
        crownPlace = stage::Point(origin.x + 10, origin.y + 3 + crownButton->getContentSize().height / 2);
        crownButton->setPosition(crownPlace);
        // Read only after the anchor and position are set, since both move the box.
        infoX = crownButton->getBoundingBox().getMaxX();
    }
    if (RVSprite* info = bottomBar->addSpriteMenuItem("button/info.png", 0, 0, kInfoTag, TO_SCALE_WIDTH,
                                                      nullptr, nullptr, 0, kBarTouchPriority)) {
        info->setAnchorPoint(stage::Point(0, 0.5f));
        info->setPosition(infoX + 15, barCentreY(info, origin.y, 30));
        RVTouchSize::ensureMinimum(info);
    }
    if (RVSprite* music = bottomBar->addSpriteMenuItem("base/none.png", 0, 0, kMusicTag, 1.0f, nullptr,
                                                       nullptr, 0, kBarTouchPriority)) {
        // The bar gives the switch its picture; place it by that picture's size.
        bottomBar->resetMusicButtonStatus();
        // Anchored at its right edge, so the 10 points of margin hold whatever the width of the
        // picture.
        music->setAnchorPoint(stage::Point(1, 0.5f));
        music->setPosition(origin.x + visible.width - 10, barCentreY(music, origin.y, 30));
        RVTouchSize::ensureMinimum(music);
    }
    addChild(bottomBar, 1);

    // The description's own picture is the panel, so it loads as a sprite
    // with its buttons as children.
    RVSpritePList* infoPanel = RVSpritePList::create("infoDialog/dialog.plist", false);
    if (infoPanel) {
        // The tag doubles as the index into the name table. A button that is not found is logged
        // and skipped, and the others still work.
        for (int tag = kInfoCloseTag; tag <= kInfoRateTag; ++tag) {
            RVSprite* button = infoPanel->getSubSpriteByKey(kInfoButtonNames[tag]);
            if (!button) {
                stage::log(stage::kLogWarn, kTag, "the information dialog has no %s", kInfoButtonNames[tag]);
                continue;
            }
            // onInfoDialogClick knows the button by this tag alone.
            button->setTag(tag);
            button->setOnClick(this, rvtouch_selector(Welcome::onInfoDialogClick));
            button->setNewTouchPriority(kBarTouchPriority);
        }
        // 1.3 on a tablet; like every layout value it follows the visible
        // width, or a phone would cut the panel and its close button.
        centreOn(infoPanel, centre, kInfoDialogScale * TO_SCALE_WIDTH);
        infoDialog = kp::KPModalDialog::create(infoPanel);
    }
    if (infoDialog) addChild(infoDialog, 2);

    stage::Node* logo = homeLayout ? homeLayout->getSubNodeByKey("logo_2") : nullptr;
    if (logo && logo->getParent()) {
        if (stage::ParticleSystem* sparkle = stage::ParticleSystem::create("particles/color2.plist")) {
            // The sparkle becomes a sibling of the logo, so the logo's position holds for it
            // unchanged, and one step lower in z puts it behind the logo.
            sparkle->setPosition(logo->getPosition());
            logo->getParent()->addChild(sparkle, logo->getLocalZOrder() - 1);
        }
    }
}

void Welcome::initAwardDialog() {
    awardLayout = RVLayerJson::create("game/json/award.json");
    // From here on awardDialog and dayLabel stay null, and a crown tap opens nothing.
    if (!awardLayout) return;
    centreOn(awardLayout, windowCentre(), TO_SCALE_WIDTH);
    if (RVSprite* close = awardLayout->getSubSpriteByKey("close")) {
        // Lower numbers are offered the touch first, so at -300 these buttons come ahead of the
        // bar's at -128.
        close->setNewTouchPriority(kAwardTouchPriority);
        close->defaultClickMoveEffect();
        close->setOnClick(this, rvtouch_selector(Welcome::closeAwardDialog));
        RVTouchSize::ensureMinimum(close);
    }
    if (RVSprite* action = awardLayout->getSubSpriteByKey("action")) {
        action->setNewTouchPriority(kAwardTouchPriority);
        action->defaultClickMoveEffect();
        action->runAction(pulseForever());
        action->setOnClick(this, rvtouch_selector(Welcome::uploadAward));
    }
    // Borrowed from the layout; the text is filled in at each crown tap, not here.
    dayLabel = awardLayout->getSubLabelByKey("day_lbl");
    if (!dayLabel) stage::log(stage::kLogWarn, kTag, "the award layout has no day_lbl label");
    awardDialog = kp::KPModalDialog::create(awardLayout);
    if (awardDialog) addChild(awardDialog, 4);
}

// ---------------------------------------------------------------- stage entry and exit

void Welcome::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    Common::playBgMusic(1);
    RVUtils::hideAds();
    // Needed on every entry, because onExit stops the crown's actions.
    startCrownBobbing();
    RVUtils::showMoreGameButton(-1, -1, 74, 74, GameSettings::AppKey, GameSettings::DeveloperAppsLink,
                                kRVAlignmentCenter, '1');
}

void Welcome::onExit() {
    if (crownButton) crownButton->stopAllActions();
    stage::Layer::onExit();
    // The button was put up by a host call and is not a child of this layer, so it does not go
    // away with the scene.
    RVUtils::hideMoreGameButton();
}

void Welcome::startCrownBobbing() {
    if (!crownButton) return;
    // The bob starts from the bar place, not from wherever an interrupted bob
    // left the crown, so the crown cannot creep upwards from one entry to the next.
    const stage::Point p = crownPlace;
    // One round is six moves of 0.2 s and a 0.1 s rest, 1.3 s in all. It ends at q, 5 points up,
    // and the next round's first move brings the crown back down to p.
    const stage::Point q = p + stage::Point(0, 5);
    stage::Action* bob = stage::RepeatForever::create(stage::Sequence::create(
        stage::MoveTo::create(0.2f, p), stage::MoveTo::create(0.2f, q), stage::MoveTo::create(0.2f, p),
        stage::MoveTo::create(0.2f, q), stage::MoveTo::create(0.2f, p), stage::MoveTo::create(0.2f, q),
        stage::DelayTime::create(0.1f)));
    bob->setTag(kCrownBobActionTag);
    // Must come before runAction: the new bob carries the same tag and would be stopped as well.
    // Stopping the old one first keeps two bobs from pulling at the crown together.
    crownButton->stopActionByTag(kCrownBobActionTag);
    crownButton->runAction(bob);
}

void Welcome::stopCrownBobbing() {
    if (crownButton) crownButton->stopActionByTag(kCrownBobActionTag);
}

// ---------------------------------------------------------------- play

void Welcome::onPlayGame(stage::Node* node, void* /*data*/) {
    // Taps that come within a second of an accepted one are dropped before anything is asked,
    // played or scheduled.
    if (!RVUtils::canClick(kPlayClickInterval)) return;
    // A full gallery asks first; its yes starts the new design.
    if (designs && designs->askToMakeRoom()) return;
    RVUtils::playEffect("home_play");
    if (node && node->getParent()) {
        if (!tapParticle) {
            tapParticle = stage::ParticleSystem::create("particles/welcomeTap.plist");
            if (tapParticle) {
                tapParticle->setScale(1.3f);
                node->getParent()->addChild(tapParticle, node->getLocalZOrder() + 1);
            }
        }
        // Moved to the button and restarted at each accepted tap. If the effect could not be
        // loaded, tapParticle is still null, the switch goes ahead without it and the next tap
        // tries to load it again.
        if (tapParticle) {
            tapParticle->setPosition(node->getPosition());
            tapParticle->resetSystem();
        }
    }
    scheduleOnce(schedule_selector(Welcome::showMakeupScene), kSceneSwitchDelay);
}

void Welcome::showMakeupScene(float /*dt*/) {
    RVUtils::showScene(MakeupScene::scene(), kSceneFadeDuration);
    stage::UserDefault* settings = stage::UserDefault::getInstance();
    if (settings->getBoolForKey(kFirstPlayKey, true)) {
        // The very first play after installation shows no interstitial.
        settings->setBoolForKey(kFirstPlayKey, false);
        settings->flush();
    } else if (RVUtils::canClick("playClick", kInterstitialInterval)) {
        Common::showChartBoost(true, false, kRVChartboostLocationDefault);
    }
}

// ---------------------------------------------------------------- bottom bar

unsigned Welcome::weekDay(unsigned year, unsigned month, unsigned day) {
    long long y = year;
    long long m = month;
    if (month == 1 || month == 2) {
        m += 12;
        y -= 1;
    }
    // Wide signed arithmetic: a January of year 0 (an unreadable date) gives
    // y = -1, which unsigned arithmetic would wrap into a huge century.
    const long long c = y / 100;
    const long long k = y % 100;
    // For 15 March 2024, c = 20, k = 24 and m = 3: 14 + 24 + 6 + 5 - 40 + 10 = 19, and 19 % 7 = 5,
    // a Friday. The divisions must stay whole-number ones, each rounded down by itself.
    const long long w = (static_cast<long long>(day) - 1) + k + k / 4 + c / 4 - 2 * c + (26 * (m + 1)) / 10;
    long long r = w % 7;
    // In C++ the remainder takes the sign of w. 1 March 2000 gives w = -25 and r = -4, which
    // becomes 3, a Wednesday. A negative multiple of 7 gives 0 + 7 = 7, Sunday, just as a plain 0
    // does below.
    if (w < 0) r += 7;
    return r == 0 ? 7u : static_cast<unsigned>(r);
}

int Welcome::daysLeft(unsigned weekDayNumber) {
    // Monday gives 6, Friday 2, Saturday 1. Sunday falls through to 7, a full week, and so does a
    // number outside 1 to 7.
    if (weekDayNumber >= 1 && weekDayNumber <= 6) return 7 - static_cast<int>(weekDayNumber);
    return 7;
}

std::string Welcome::daysLeftText(int days) {
    // Room to spare: the longest int takes 11 characters, the suffix 6 and the terminator 1.
    char text[32];
    std::snprintf(text, sizeof text, days == 1 ? "%i  Day" : "%i  Days", days);
    return text;
}

void Welcome::onBottomBarClicked(stage::Ref* item) {
    // One interval covers the whole bar: a tap on a second item within 500 ms of the first is
    // dropped too.
    if (!RVUtils::canClick(kBarClickInterval)) return;
    RVUtils::playEffect("button");
    auto* node = dynamic_cast<stage::Node*>(item);
    if (!node) return;
    switch (node->getTag()) {
        case kCrownTag: {
            // The crown rests where the bob left it until onEnterTransitionDidFinish starts it
            // again from crownPlace.
            stopCrownBobbing();
            const std::string ymd = RVUtils::getSystemYMD();
            // The index pairs include both ends and expect eight digits: "20240315" gives 2024, 3
            // and 15, so week day 5 and the text "2  Days". Text that is not a number becomes 0
            // through atoi, and weekDay still answers within 1 to 7.
            const unsigned year = static_cast<unsigned>(std::atoi(DNGlobal::getSubString(ymd, 0, 3).c_str()));
            const unsigned month =
                static_cast<unsigned>(std::atoi(DNGlobal::getSubString(ymd, 4, 5).c_str()));
            const unsigned day = static_cast<unsigned>(std::atoi(DNGlobal::getSubString(ymd, 6, 7).c_str()));
            // Worked out at each tap and set before the dialog shows, so a scene left open past
            // midnight does not keep yesterday's count.
            if (dayLabel) dayLabel->setString(daysLeftText(daysLeft(weekDay(year, month, day))));
            if (awardDialog) awardDialog->show(2);
            break;
        }
        case kInfoTag:
            if (infoDialog) infoDialog->show(1);
            break;
        case kBackTag:
            // The back key leaves an open dialog first (a child may not find
            // its close button); only on the bare home scene does it ask the
            // host to leave the game.
            if (awardDialog && awardDialog->isShowing()) {
                awardDialog->close(false);
            } else if (infoDialog && infoDialog->isShowing()) {
                infoDialog->close(false);
            } else {
                RVUtils::callaction_void(kp::KPToolbar::kMenuKeyAction, "");
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- dialogs

void Welcome::onInfoDialogClick(stage::Node* node, void* /*data*/) {
    RVUtils::playEffect("button");
    if (!node) return;
    // Only the close button closes the dialog; after the other three it stays open behind whatever
    // the host brings up.
    switch (node->getTag()) {
        case kInfoCloseTag:
            if (infoDialog) infoDialog->close(false);
            break;
        case kInfoLikeUsTag:
            RVUtils::openURL(GameSettings::LikeUsLink);
            break;
        case kInfoContactUsTag: {
            std::string text = GameSettings::FeedbackAddress;
            text += "|";
            text += kFeedbackSubject;
            // The message is the address, a bar, then the subject. The subject ends in "V" and the
            // host's answer to action 18 is joined straight onto it, so the subject must keep that
            // ending.
            text += RVUtils::callaction_retstr(kVersionAction, "");
            RVUtils::callaction_void(kMailAction, text.c_str());
            break;
        }
        case kInfoRateTag:
            RVUtils::promptForRating(nullptr, kRatingMessage, GameSettings::StorePageLink, false);
            break;
        default:
            break;
    }
}

// Runs from the award layout's "action" button and leaves the award dialog open.
void Welcome::uploadAward(stage::Node* /*node*/, void* /*data*/) {
    RVUtils::umengEvent0("openAward,home");
    RVUtils::showAwardDialog(GameSettings::AppKey, GameSettings::AwardPageLink);
}

// Runs from the layout's own close button. The back item closes the dialog without coming through
// here and plays the same sound in onBottomBarClicked, so a change to closing has to be made in
// both places.
void Welcome::closeAwardDialog(stage::Node* /*node*/, void* /*data*/) {
    if (awardDialog) awardDialog->close(false);
    RVUtils::playEffect("button");
}
