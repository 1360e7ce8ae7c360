/*
 * Drives the real home scene by taps, direct handler calls and clock steps, and checks its
 * dialogs, its throttling, its layout and the messages it sends to the host. The fixture enters
 * the scene before each test body, so the messages of the entry are already recorded when a test
 * begins. Most checks compare argumentsOf(code) with a complete list, which proves the number of
 * messages as well as their text. Waits matter: dialogs need about 0.6 s to pop in, and taps that
 * come too close together are dropped, so shortening a step can change which taps count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WelcomeFixture.h"
#include "app/GameSettings.h"
#include "design/MakeupScene.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVSprite.h"
#include "framework/nodes/RVTouchSize.h"
#include "framework/utils/RVUtils.h"
#include "panels/KPModalDialog.h"
#include "panels/KPToolbar.h"
#include "stage/core/GLView.h"
#include "stage/core/TransitionFade.h"
#include "stage/input/KeypadDispatcher.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/TextureCache.h"
#include "stage/services/UserDefault.h"
#include "stage/text/LabelTTF.h"

namespace welcometest {
namespace {

// Adds the one question several tests share, whether the design scene has fully taken over.
class WelcomeTest : public WelcomeFixture {
protected:
    /// The running scene is a design scene (not the fade into it).
    bool showsDesignScene() const {
        // During the fade the running scene is the transition itself, so the cast of its first
        // child fails and the answer is false. The empty check keeps at(0) off a scene without
        // children.
        stage::Scene* running = director()->getRunningScene();
        return running && !running->getChildren().empty() &&
               dynamic_cast<MakeupScene*>(running->getChildren().at(0)) != nullptr;
    }
};

// One date with its expected results. weekDay runs from 1 for Monday to 7 for Sunday, and label is
// the exact text with its two spaces.
struct WeekCase {
    int year, month, day;
    unsigned weekDay;
    const char* label;
};

// Fridays to Mondays around a week end, January and February (counted as
// months 13 and 14 of the year before), a leap day and a century year.
const WeekCase kWeekCases[] = {
    {2015, 11, 6, 5, "2  Days"}, {2015, 11, 7, 6, "1  Day"},  {2015, 11, 8, 7, "7  Days"},
    {2015, 11, 9, 1, "6  Days"}, {2016, 1, 1, 5, "2  Days"},  {2016, 2, 29, 1, "6  Days"},
    {2000, 3, 1, 3, "4  Days"},  {2000, 2, 29, 2, "5  Days"}, {2026, 12, 24, 4, "3  Days"},
};

// Days left are 7 minus the week day, except that Sunday starts a full week: Friday 5 gives 2,
// Saturday 6 gives the singular "1  Day", Monday 1 gives 6, and Sunday 7 gives 7 rather than 0.
TEST(WelcomeWeekDay, FollowsTheCalendarIncludingJanuaryAndFebruary) {
    for (const WeekCase& c : kWeekCases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(Welcome::weekDay(c.year, c.month, c.day), c.weekDay);
        EXPECT_EQ(Welcome::daysLeftText(Welcome::daysLeft(c.weekDay)), c.label);
    }
    // An unreadable date (all zeros, or a January of year 0) still gives a week day.
    EXPECT_GE(Welcome::weekDay(0, 1, 0), 1u);
    // January of year 0 counts as month 13 of year -1, where a C++ remainder can turn negative. In
    // an unsigned result that would show up as a huge number, which this upper bound catches.
    EXPECT_LE(Welcome::weekDay(0, 1, 0), 7u);
}

TEST_F(WelcomeTest, IsBuiltFromTheRealPack) {
    ASSERT_NE(welcome->getHomeLayout(), nullptr);
    // The layout's sprites are found by key, and a missing key gives null, so each lookup is
    // asserted before it is used.
    RVSprite* play = welcome->getHomeLayout()->getSubSpriteByKey("play");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->isClickEffect());
    ASSERT_NE(welcome->getCrownButton(), nullptr);
    ASSERT_NE(welcome->getDayLabel(), nullptr);
    ASSERT_NE(welcome->getInfoDialog(), nullptr);
    ASSERT_NE(welcome->getAwardDialog(), nullptr);
    EXPECT_FALSE(welcome->getInfoDialog()->isShowing());
    EXPECT_FALSE(welcome->getAwardDialog()->isShowing());
    // The information panel is its description's own picture, with the buttons on it.
    auto* infoPanel = dynamic_cast<RVSprite*>(welcome->getInfoDialog()->getContent());
    ASSERT_NE(infoPanel, nullptr);
    EXPECT_EQ(infoPanel->getSpriteFileName(), "infoDialog/bg.png");
    EXPECT_NE(infoPanel->getTexture(), nullptr);
    EXPECT_GE(infoPanel->getChildrenCount(), 4u);
    kp::KPToolbar* bar = welcome->getBottomBar();
    ASSERT_NE(bar, nullptr);
    for (int tag : {Welcome::kBackTag, Welcome::kCrownTag, Welcome::kInfoTag, Welcome::kMusicTag}) {
        EXPECT_NE(bar->getItemByTag(tag), nullptr) << tag;
    }
    // The back button exists but is hidden, which is why other tests hand it straight to the click
    // handler instead of tapping it.
    EXPECT_FALSE(bar->getItemByTag(Welcome::kBackTag)->isVisible());
    // The info button sits 15 points right of the crown.
    EXPECT_NEAR(bar->getItemByTag(Welcome::kInfoTag)->getBoundingBox().getMinX(),
                welcome->getCrownButton()->getBoundingBox().getMaxX() + 15, 0.01);
}

TEST_F(WelcomeTest, EntryAndExitDriveTheHostViews) {
    // A list holding one empty string means that message 13 was sent exactly once, with no
    // argument; an empty list would mean it was not sent.
    EXPECT_EQ(argumentsOf(13), std::vector<std::string>{""});
    const std::string moreGames =
        std::string("-1,-1,74,74,1,") + GameSettings::AppKey + "," + GameSettings::DeveloperAppsLink;
    EXPECT_EQ(argumentsOf(19), std::vector<std::string>{moreGames});
    // Message 20 belongs to leaving the scene, so it must not be there yet. Other tests rely on
    // this to show that the home scene was never left.
    EXPECT_TRUE(argumentsOf(20).empty());
    EXPECT_EQ(Common::s_bgMusicIndex, 1);

    director()->replaceScene(stage::Scene::create());
    // The old scene leaves only as frames run, so its exit message is looked for after these two.
    stepFrames(2);
    EXPECT_EQ(argumentsOf(20), std::vector<std::string>{""});
}

TEST_F(WelcomeTest, CrownBobsFromItsPlaceAndStopsWhenTheAwardOpens) {
    RVSprite* crown = welcome->getCrownButton();
    const stage::Point place = crown->getPosition();
    float highest = place.y;
    // The position is sampled at each frame and the highest one kept. A sample may miss the exact
    // top of the movement, hence the half-point tolerance on the 5 points below.
    for (int i = 0; i < 30; ++i) {  // half a second: up and down at least once
        stepFrames(1);
        highest = std::max(highest, crown->getPosition().y);
    }
    EXPECT_NEAR(highest - place.y, 5.0f, 0.5f);

    tapNode(crown);
    ASSERT_TRUE(welcome->getAwardDialog()->isShowing());
    // Read straight after the tap: if the bobbing went on behind the dialog, the position a second
    // later would differ.
    const stage::Point stopped = crown->getPosition();
    stepSeconds(1.0);
    EXPECT_EQ(crown->getPosition(), stopped);
}

TEST_F(WelcomeTest, AwardDialogShowsTheDaysLeftOfTheWeekAndCloses) {
    // Dates in increasing order, so the bar's click throttle never holds a tap back.
    const WeekCase dates[] = {kWeekCases[6], kWeekCases[0], kWeekCases[1],
                              kWeekCases[2], kWeekCases[3], kWeekCases[8]};
    RVSprite* close = welcome->getAwardLayout()->getSubSpriteByKey("close");
    ASSERT_NE(close, nullptr);
    for (const WeekCase& c : dates) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        // Moves the shared clock by days or years, so the label has to be worked out when the
        // dialog opens and not when the scene is built.
        setDate(c.year, c.month, c.day);
        stepFrames(1);
        tapNode(welcome->getCrownButton());
        ASSERT_TRUE(welcome->getAwardDialog()->isShowing());
        EXPECT_EQ(welcome->getDayLabel()->getString(), c.label);
        stepSeconds(0.6);  // the pop-in
        tapNode(close);
        // Checked without another frame: the dialog counts as closed at once, and the second below
        // lets it settle before the next date.
        EXPECT_FALSE(welcome->getAwardDialog()->isShowing());
        stepSeconds(1.0);
    }
    // Two sounds for each of the six dates, one for the crown and one for the close button. A
    // dropped tap would make the total smaller than 12.
    EXPECT_EQ(effectCount("sound/button.mp3"), 2 * 6);
}

TEST_F(WelcomeTest, AwardActionSendsTheEventAndOpensTheAwardPage) {
    tapNode(welcome->getCrownButton());
    stepSeconds(0.6);
    tapNode(welcome->getAwardLayout()->getSubSpriteByKey("action"));
    EXPECT_EQ(argumentsOf(43), std::vector<std::string>{"openAward,home"});
    EXPECT_EQ(argumentsOf(29), std::vector<std::string>{std::string(GameSettings::AppKey) + "|" +
                                                        GameSettings::AwardPageLink});
    // Opening the award page leaves the dialog up; only its close button or the back key takes it
    // down.
    EXPECT_TRUE(welcome->getAwardDialog()->isShowing());
}

TEST_F(WelcomeTest, BarTapsAreThrottledToTwoASecond) {
    tapNode(welcome->getBottomBar()->getItemByTag(Welcome::kInfoTag));
    EXPECT_TRUE(welcome->getInfoDialog()->isShowing());
    stepSeconds(0.6);
    // Closed directly rather than by its button, so no further button sound or tap gets mixed into
    // the throttle check.
    welcome->getInfoDialog()->close(false);
    stepSeconds(0.2);  // 0.8 s after the first tap: accepted
    const int before = effectCount("sound/button.mp3");
    // Both calls happen at the same clock time, so the second lies 0 ms after the first and is
    // dropped: one more sound and a single message 16.
    welcome->onBottomBarClicked(welcome->getBottomBar()->getItemByTag(Welcome::kBackTag));
    welcome->onBottomBarClicked(welcome->getBottomBar()->getItemByTag(Welcome::kBackTag));
    EXPECT_EQ(effectCount("sound/button.mp3"), before + 1);
    EXPECT_EQ(argumentsOf(16), std::vector<std::string>{""});
}

/// The two dialogs of the home scene and the bar button that opens each.
struct HomeDialog {
    // Names the dialog in failure output, since the loops run the same checks on both.
    const char* name;
    // Borrowed from the Welcome scene, so a list of these is usable only while that scene lives.
    kp::KPModalDialog* dialog;
    int barTag;
};

// The pointers are read at the time of the call; a test that builds another scene needs a new
// list.
std::vector<HomeDialog> homeDialogs(Welcome* welcome) {
    return {{"information", welcome->getInfoDialog(), Welcome::kInfoTag},
            {"award", welcome->getAwardDialog(), Welcome::kCrownTag}};
}

TEST_F(WelcomeTest, DeviceBackKeyClosesAnOpenDialogFirstThenAsksToLeave) {
    const std::vector<HomeDialog> dialogs = homeDialogs(welcome);
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        tapNode(welcome->getBottomBar()->getItemByTag(d.barTag));
        ASSERT_TRUE(d.dialog->isShowing());
        stepSeconds(0.6);
        welcome->getBottomBar()->keyBackClicked();
        EXPECT_FALSE(d.dialog->isShowing());
        // Message 16 is the request to leave. It must stay unsent while the back key still has a
        // dialog to close, and go out once at the end when none is open.
        EXPECT_TRUE(argumentsOf(16).empty()) << "the back key only closed the dialog";
        stepSeconds(1.0);
    }
    welcome->getBottomBar()->keyBackClicked();
    EXPECT_EQ(argumentsOf(16), std::vector<std::string>{""});
}

TEST_F(WelcomeTest, NothingBehindAnOpenDialogReactsToATapAnywhere) {
    const std::vector<HomeDialog> dialogs = homeDialogs(welcome);
    // Remembered before any tap, because the music switch is compared with it after each dialog's
    // round.
    const bool muted = RVUtils::getIsBGMusicMute();
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        tapNode(welcome->getBottomBar()->getItemByTag(d.barTag));
        ASSERT_TRUE(d.dialog->isShowing());
        stepSeconds(0.6);
        auto* panel = dynamic_cast<stage::Node*>(d.dialog->getContent());
        ASSERT_NE(panel, nullptr);
        // The panel's own close button would end the test early; every other
        // point, the panel's other buttons included, is tapped.
        std::vector<stage::Rect> closeButtons;
        for (stage::Node* child : panel->getChildren()) {
            auto* sprite = dynamic_cast<RVSprite*>(child);
            // The two panels mark their close button differently: the information panel by tag,
            // the award panel by its layout key. Checking barTag keeps a tag in one panel from
            // being mistaken for the other's button.
            bool isClose =
                sprite && (child->getTag() == Welcome::kInfoCloseTag && d.barTag == Welcome::kInfoTag);
            if (d.barTag == Welcome::kCrownTag &&
                sprite == welcome->getAwardLayout()->getSubSpriteByKey("close"))
                isClose = true;
            if (!isClose) continue;
            // The close button takes taps from at least a fingertip's area around it.
            stage::Rect area = RVUtils::calculateAABBInWorld(child);
            // Missing size on the shorter side, or 0 when it is large enough. A button 10 points
            // short of the minimum grows by 10 in both directions, 5 on each side, and keeps its
            // centre.
            const float grow =
                std::max(0.0f, RVTouchSize::kMinimum - std::min(area.size.width, area.size.height));
            closeButtons.push_back(stage::Rect(area.origin.x - grow / 2, area.origin.y - grow / 2,
                                               area.size.width + grow, area.size.height + grow));
        }
        // With none found the sweep would close the dialog itself; with two, only the first would
        // be left out.
        ASSERT_EQ(closeButtons.size(), 1u);
        int taps = 0;
        // 43 rows (8 to 1016) by 32 columns (8 to 752) give 1376 points across the design area,
        // less those inside the close button's area.
        for (float y = 8; y < 1024; y += 24) {
            for (float x = 8; x < 768; x += 24) {
                if (closeButtons[0].containsPoint(stage::Point(x, y))) continue;
                // Each tap gets a fresh touch id, so no two taps are taken for the same finger.
                tap(++touchId, stage::Point(x, y));
                ++taps;
            }
            stepFrames(1);
        }
        tap(++touchId, stage::Point(384, 420));  // between two buttons of the information panel
        // Longer than the one second between a play tap and its fade, so a tap that slipped
        // through to the play button would have changed the scene by now.
        stepSeconds(1.5);
        // Guards the sweep itself: if the excluded area were far too large, few points would be
        // tapped and the checks below would prove little.
        EXPECT_GT(taps, 1000);
        EXPECT_TRUE(d.dialog->isShowing());
        EXPECT_EQ(director()->getRunningScene(), homeScene) << "the play button stays untouched";
        EXPECT_EQ(effectCount("sound/home_play.mp3"), 0);
        EXPECT_TRUE(argumentsOf(20).empty());
        EXPECT_EQ(RVUtils::getIsBGMusicMute(), muted) << "the music switch stays untouched";
        for (const auto& other : dialogs) {
            if (other.dialog != d.dialog) {
                EXPECT_FALSE(other.dialog->isShowing()) << "the bar behind stays untouched";
            }
        }
        d.dialog->close(false);
        stepSeconds(1.0);
    }
}

TEST_F(WelcomeTest, BarButtonsAndDialogPanelsAreWholeOnTabletAndPhoneScreens) {
    // Two 4:3 sizes show the full 768x1024 design. The two 9:16 sizes show only its middle:
    // 720x1280 scales by 1.25, so 576 points are visible, from x = 96 to 672.
    const stage::Size surfaces[] = {{768, 1024}, {1536, 2048}, {1080, 1920}, {720, 1280}};
    for (const stage::Size& surface : surfaces) {
        SCOPED_TRACE(testing::Message() << surface.width << "x" << surface.height);
        stage::GLView* view = director()->getOpenGLView();
        view->setFrameSize(surface);
        view->setDesignResolutionSize(768, 1024, stage::ResolutionPolicy::kNoBorder);
        const stage::Rect visible(director()->getVisibleOrigin(), director()->getVisibleSize());
        // Set before the scene is created, because the layout reads it while being built; 576
        // visible points give 0.75. The fixture puts it back to 1 for the next test.
        TO_SCALE_WIDTH = visible.size.width / 768;
        stage::Scene* sized = Welcome::scene();
        director()->replaceScene(sized);
        stepFrames(2);
        // From here on the new scene is used: the fixture's welcome belongs to the one just
        // replaced.
        auto* home = dynamic_cast<Welcome*>(sized->getChildren().at(0));
        ASSERT_NE(home, nullptr);
        std::vector<stage::Rect> boxes;
        for (int tag : {Welcome::kCrownTag, Welcome::kInfoTag, Welcome::kMusicTag}) {
            stage::Node* item = home->getBottomBar()->getItemByTag(tag);
            ASSERT_NE(item, nullptr);
            const stage::Rect box = RVUtils::calculateAABBInWorld(item);
            EXPECT_GT(box.size.width, 40) << tag << " has its picture";
            EXPECT_GE(box.getMinX(), visible.getMinX()) << tag;
            EXPECT_GE(box.getMinY(), visible.getMinY()) << tag << " is cut by the bottom edge";
            EXPECT_LE(box.getMaxX(), visible.getMaxX()) << tag;
            // Comparing with the boxes collected so far covers each pair of buttons once.
            for (const stage::Rect& other : boxes) EXPECT_FALSE(box.intersectsRect(other)) << tag;
            boxes.push_back(box);
        }
        // Each dialog's panel, its close button included, fits the screen once it has popped in.
        for (kp::KPModalDialog* dialog : {home->getInfoDialog(), home->getAwardDialog()}) {
            dialog->show(1);
            stepSeconds(0.6);
            auto* panel = dynamic_cast<stage::Node*>(dialog->getContent());
            ASSERT_NE(panel, nullptr);
            // The panel and its direct children are measured together, since a button may stick
            // out beyond the panel's own picture.
            std::vector<stage::Node*> parts{panel};
            for (stage::Node* child : panel->getChildren()) parts.push_back(child);
            for (stage::Node* part : parts) {
                // Hidden parts may lie anywhere, as nobody sees them cut off.
                if (!part->isVisible()) continue;
                const stage::Rect box = RVUtils::calculateAABBInWorld(part);
                // Half a point of slack absorbs rounding in the scaled positions.
                EXPECT_GE(box.getMinX(), visible.getMinX() - 0.5f) << part->getTag();
                EXPECT_LE(box.getMaxX(), visible.getMaxX() + 0.5f) << part->getTag();
                EXPECT_GE(box.getMinY(), visible.getMinY() - 0.5f) << part->getTag();
                EXPECT_LE(box.getMaxY(), visible.getMaxY() + 0.5f) << part->getTag();
            }
            dialog->close(false);
            // Lets the closing finish before the next dialog is shown on the same scene.
            stepSeconds(0.7);
        }
    }
}

TEST_F(WelcomeTest, InformationButtonsReachTheHostAndCloseTheDialog) {
    tapNode(welcome->getBottomBar()->getItemByTag(Welcome::kInfoTag));
    ASSERT_TRUE(welcome->getInfoDialog()->isShowing());
    stepSeconds(0.6);
    auto* panel = dynamic_cast<stage::Node*>(welcome->getInfoDialog()->getContent());
    ASSERT_NE(panel, nullptr);
    auto button = [&](int tag) {
        stage::Node* node = panel->getChildByTag(tag);
        if (!node) {
            for (stage::Node* child : panel->getChildren()) {
                if (child->getTag() == tag && dynamic_cast<RVSprite*>(child)) node = child;
            }
        }
        return node;
    };
    // Relies on the like, contact and rate tags being consecutive numbers in that order; a tag
    // inserted between them would be tapped here too.
    for (int tag = Welcome::kInfoLikeUsTag; tag <= Welcome::kInfoRateTag; ++tag) {
        ASSERT_NE(button(tag), nullptr) << tag;
        tapNode(button(tag));
    }
    EXPECT_EQ(argumentsOf(1), std::vector<std::string>{GameSettings::LikeUsLink});
    // The version at the end is the fixture's answer to ask action 18.
    EXPECT_EQ(argumentsOf(2), std::vector<std::string>{std::string(GameSettings::FeedbackAddress) +
                                                       "|Feedback about Varnelle!(Android) V2.4.1"});
    // The argument begins with a comma, so its first field is empty; the text, the store link and
    // "0" follow.
    EXPECT_EQ(argumentsOf(23),
              std::vector<std::string>{
                  std::string(",If you like this game please rate it to keep free updates coming. Thanks!,") +
                  GameSettings::StorePageLink + ",0"});
    EXPECT_TRUE(welcome->getInfoDialog()->isShowing());

    tapNode(button(Welcome::kInfoCloseTag));
    EXPECT_FALSE(welcome->getInfoDialog()->isShowing());
    // One sound for the bar button that opened the dialog and four for the panel: like, contact,
    // rate and close.
    EXPECT_EQ(effectCount("sound/button.mp3"), 1 + 4);
}

TEST_F(WelcomeTest, PlayIsThrottledAndFadesToTheDesignSceneAfterTheSparkle) {
    RVSprite* play = welcome->getHomeLayout()->getSubSpriteByKey("play");
    tapNode(play);
    // Half a second after the first tap, still inside the play button's own one-second throttle,
    // which is longer than the bar's.
    stepSeconds(0.5);
    tapNode(play);  // within a second of the first: dropped
    EXPECT_EQ(effectCount("sound/home_play.mp3"), 1);
    // 0.95 s after the accepted tap: the home scene must still be running.
    stepSeconds(0.45);
    EXPECT_EQ(director()->getRunningScene(), homeScene);
    stepSeconds(0.1);  // 1.0 s after the accepted tap the fade begins
    EXPECT_NE(dynamic_cast<stage::TransitionFade*>(director()->getRunningScene()), nullptr);
    stepSeconds(0.6);
    EXPECT_TRUE(showsDesignScene());
    // A second design transition, from the dropped tap, would show up as a running fade within
    // this extra second.
    stepSeconds(1.0);
    EXPECT_TRUE(showsDesignScene());
}

TEST_F(WelcomeTest, FirstPlayShowsNoInterstitialAndLaterOnesAtMostEvery3Seconds) {
    EXPECT_TRUE(stage::UserDefault::getInstance()->getBoolForKey(Welcome::kFirstPlayKey, true));
    // The first play stores the flag and sends no interstitial. It does not start the 3-second
    // wait either, since the play 100 ms later already sends one.
    welcome->showMakeupScene(0);
    EXPECT_TRUE(argumentsOf(31).empty());
    // Discards the values held in memory, so the next read has to come from storage.
    stage::UserDefault::destroyInstance();  // the flag was flushed, so a new process sees it
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey(Welcome::kFirstPlayKey, true));

    struct Step {
        int afterMillis;
        size_t interstitials;
    };
    // The wait runs from the last interstitial sent, not from the last play. One goes out at 100
    // ms; the play at 2100 is only 2000 later and sends none; at 3600 it is 3500 and a second goes
    // out; 3100 later comes the third.
    const Step steps[] = {{100, 1}, {2000, 1}, {1500, 2}, {3100, 3}};
    for (const Step& step : steps) {
        // Only the clock moves and no frames run, so the home scene stays in place and can be
        // asked again.
        clock_.advanceMillis(step.afterMillis);
        welcome->showMakeupScene(0);
        EXPECT_EQ(argumentsOf(31).size(), step.interstitials) << step.afterMillis;
    }
    EXPECT_EQ(argumentsOf(31).front(), "0");
}

TEST_F(WelcomeTest, InterstitialStaysOffWhileAdsAreSwitchedOff) {
    // Clears the first-play exception, which would hold back the interstitial by itself and hide
    // whether the ads switch works.
    stage::UserDefault::getInstance()->setBoolForKey(Welcome::kFirstPlayKey, false);
    RVUtils::setAdsDisabled(true);
    welcome->showMakeupScene(0);
    EXPECT_TRUE(argumentsOf(31).empty());
}

TEST_F(WelcomeTest, WithoutThePackTheSceneIsEmptyButEveryHandlerIsSafe) {
    stage::FileUtils::getInstance()->setSearchPaths({stage::test::scratchFolder() + "/no-pack"});
    // Textures cached by the fixture's own scene would otherwise still be found, although the
    // search path now leads nowhere.
    stage::TextureCache::getInstance()->removeAllTextures();
    Welcome* bare = Welcome::create();
    ASSERT_NE(bare, nullptr);
    // Missing layouts load empty: no play button, no crown, no label.
    ASSERT_NE(bare->getHomeLayout(), nullptr);
    EXPECT_EQ(bare->getHomeLayout()->getSubSpriteByKey("play"), nullptr);
    // With no crown and no label in the layout, both getters return null, and the handlers below
    // have to cope with that.
    EXPECT_EQ(bare->getCrownButton(), nullptr);
    EXPECT_EQ(bare->getDayLabel(), nullptr);
    // Added to the running scene beside the fixture's Welcome, so that the bare one is entered and
    // its timed actions run.
    homeScene->addChild(bare);
    stepFrames(2);
    // Two seconds before each bar or play call clear the throttles; otherwise a handler could
    // return early and its null handling would go untested.
    clock_.advanceMillis(2000);
    bare->onBottomBarClicked(nullptr);
    clock_.advanceMillis(2000);
    // A plain node with the crown's tag reaches the award branch, although this scene has neither
    // a crown button nor a day label.
    stage::Node* crown = stage::Node::create();
    crown->setTag(Welcome::kCrownTag);
    bare->onBottomBarClicked(crown);
    bare->onInfoDialogClick(nullptr, nullptr);
    bare->closeAwardDialog(nullptr, nullptr);
    clock_.advanceMillis(2000);
    bare->onPlayGame(nullptr, nullptr);
    // Covers the one-second delay and the fade, so play still leads to the design scene without a
    // play button or a sender.
    stepSeconds(1.6);
    EXPECT_TRUE(showsDesignScene());
}

}  // namespace
}  // namespace welcometest
