/*
 * Drives the running design scene with simulated taps on its hand switch, skin panel, nail
 * controls and pop-up menu, then checks the hands, their sprites and the messages sent to the
 * host. A test enters the scene through the fixture, taps nodes by name and steps the manual clock
 * so that slides, time locks and host answers can take effect before the checks. The `answer`
 * string must be set before the tap that raises a question, because the transport handler reads it
 * while the question is being sent.
 */
#include <gtest/gtest.h>

#include "MakeupSceneFixture.h"
#include "app/GameSettings.h"
#include "app/Welcome.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "model/CategoryInfo.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "stage/core/TransitionFade.h"
#include "stage/services/UserDefault.h"

namespace designtest {
namespace {

class MakeupSceneControlsTest : public MakeupSceneFixture {
protected:
    RVLayer* itemPanel() const { return dynamic_cast<RVLayer*>(makeup->getUINode("bottom_frame")); }
    // Gives an empty string when the node is missing or is no RVSprite, so a comparison fails with
    // a readable message instead of dereferencing null.
    std::string fileOf(const char* name) const {
        auto* sprite = dynamic_cast<RVSprite*>(makeup->getUINode(name));
        return sprite ? sprite->getSpriteFileName() : std::string();
    }
    // Looks at the first operating sprite only and gives an empty string when the category has
    // none.
    std::string firstSprite(ModelLayer* hand, const char* category) const {
        stage::Vector<RVSprite*> sprites = hand->getCategoryOperatingSprites(category);
        return sprites.empty() ? std::string() : sprites.at(0)->getSpriteFileName();
    }
    // Nails count from 1, so nail 2 is tapped through the sublayer "click_rect_2". A failed ASSERT
    // here leaves only this helper; the calling test runs on.
    void openNail(int nail) {
        tapNode(makeup->getCurrentHand()->getHandLayout()->getSubLayerByKey(
            ("click_rect_" + std::to_string(nail)).c_str()));
        stepSeconds(0.5);
        ASSERT_EQ(makeup->getCurrentHand()->getPage(), kPageFinger);
    }
    // Hides the fixture's helper of the same name and, unlike it, does not scroll. The item must
    // therefore lie on the page on which the list opened: the tests here use "live", the default
    // theme on entry, or "common".
    void tapItem(const std::string& category, const std::string& theme, int n) {
        stage::Node* item = listItem(category, theme, n);
        ASSERT_NE(item, nullptr) << category << " " << n;
        tapNode(item);
    }
    /// Opens the pop-up menu and taps one of its items.
    void tapMenuItem(const char* name) {
        // A tap on main_pop toggles the menu, so it is tapped only while the menu is closed;
        // otherwise the wanted item would slide away.
        if (!makeup->getPopMenu()->isOpened()) {
            tapUI("main_pop");
            stepSeconds(0.4);
        }
        tapUI(name);
    }
    // Fetched anew on each call, so the result follows the current hand and nail.
    GeometryLayer* stickers() const {
        return makeup->getCurrentHand()->getCurrentSharedLayer()->geometryLayer;
    }
};

TEST_F(MakeupSceneControlsTest, SwitchingHandsTwiceReturnsToTheLeftHandAndItsPicture) {
    enterAndChooseTheme();
    // Opens the item panel first, so that the checks below can show the switch closing it.
    openCategory("btn_bracelet#bracelet");
    tapUI("right_hand");
    EXPECT_EQ(makeup->getCurrentHand(), makeup->getRightHand());
    EXPECT_TRUE(makeup->getRightHand()->isVisible());
    EXPECT_FALSE(makeup->getLeftHand()->isVisible());
    // The button shows the hand it leads to, not the current one: left_hand.png while the right
    // hand is up.
    EXPECT_EQ(fileOf("right_hand"), "game/ui/left_hand.png");
    EXPECT_FALSE(itemPanel()->isEnabled());
    EXPECT_FALSE(makeup->getMenuHighlight()->isVisible());

    tapUI("right_hand");  // within 500 ms: only the sound
    EXPECT_EQ(makeup->getCurrentHand(), makeup->getRightHand());
    stepSeconds(0.6);
    tapUI("right_hand");
    EXPECT_EQ(makeup->getCurrentHand(), makeup->getLeftHand());
    EXPECT_TRUE(makeup->getLeftHand()->isVisible());
    EXPECT_FALSE(makeup->getRightHand()->isVisible());
    EXPECT_EQ(fileOf("right_hand"), "game/ui/right_hand.png");
    // All three taps sound, including the one that was too early to switch hands.
    EXPECT_EQ(effectsOf("button"), 3);
}

TEST_F(MakeupSceneControlsTest, ApplyToBothFromTheRightHandCopiesToTheLeftAndShowsIt) {
    enterAndChooseTheme();
    tapUI("right_hand");
    stepSeconds(0.6);
    ModelLayer* right = makeup->getRightHand();
    openCategory("btn_bracelet#bracelet");
    tapItem("bracelet", "common", 4);
    // The two hands must differ before the copy, or finding 004.png on the left hand later would
    // prove nothing.
    ASSERT_TRUE(RVUtils::endWith(firstSprite(right, "bracelet"), "/004.png"));
    ASSERT_FALSE(RVUtils::endWith(firstSprite(makeup->getLeftHand(), "bracelet"), "/004.png"));

    answer = "No";
    tapUI("apply_both");
    // The answer arrives on the frame after the question, so the scene needs these steps before
    // its reaction can be checked.
    stepFrames(2);
    EXPECT_EQ(argumentsOf(3).back(), "Apply to Both|Are you sure to apply these designs to both hands?");
    EXPECT_EQ(makeup->getCurrentHand(), right);

    answer = "Yes";
    stepSeconds(0.6);
    tapUI("apply_both");
    stepFrames(2);
    // Agreeing also switches to the hand that received the copy, while refusing left the right
    // hand current.
    EXPECT_EQ(makeup->getCurrentHand(), makeup->getLeftHand());
    EXPECT_TRUE(makeup->getLeftHand()->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_TRUE(RVUtils::endWith(firstSprite(makeup->getLeftHand(), "bracelet"), "/004.png"));
    EXPECT_FALSE(itemPanel()->isEnabled());
}

TEST_F(MakeupSceneControlsTest, SkinColourGoesOnBothHandsIsStoredAndReportedWhenThePanelCloses) {
    enterAndChooseTheme();
    tapUI("skin_color");
    stepSeconds(0.6);
    ASSERT_TRUE(makeup->getHandPopUI()->isEnabled());
    tapUI("color_3");
    // The colour was tapped once, with the left hand current, yet both hands must carry it.
    for (ModelLayer* hand : {makeup->getLeftHand(), makeup->getRightHand()}) {
        EXPECT_TRUE(RVUtils::endWith(firstSprite(hand, "hand_skin"), "/003.png"));
    }
    // The fallback 0 differs from the expected 3, so a key that was never written fails the check.
    EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey(MakeupScene::kSkinKey, 0), 3);
    const size_t events = argumentsOf(43).size();  // the theme chosen on entry
    tapUI("skin_color");                           // toggles the panel away
    EXPECT_FALSE(makeup->getHandPopUI()->isEnabled());
    // The count was taken after the colour tap, so the one added event comes from closing the
    // panel.
    ASSERT_EQ(argumentsOf(43).size(), events + 1);
    EXPECT_EQ(argumentsOf(43).back(), "skin,3");

    // The next visit starts with the stored skin.
    enterScene();
    // enterScene() points `makeup` at a new scene, so the hand is fetched again; its skin can only
    // come from the stored value.
    EXPECT_TRUE(RVUtils::endWith(firstSprite(makeup->getRightHand(), "hand_skin"), "/003.png"));
}

TEST_F(MakeupSceneControlsTest, FingerPanelAppliesToAllNailsAndReturnsToTheHand) {
    enterAndChooseTheme();
    openNail(2);
    EXPECT_FALSE(makeup->getHandUI()->isVisible());
    EXPECT_TRUE(makeup->getFingerUI()->isVisible());
    // The finger menu turns to the page with the nail's own number, counted from 1.
    EXPECT_EQ(makeup->getMenuScroller()->currentPage, 2);
    // Step back with nothing to step back changes nothing.
    openCategory("btn_pure#pure_color");
    EXPECT_TRUE(makeup->getUINode("return")->isVisible());
    tapUI("return");
    EXPECT_EQ(makeup->getCurrentHand()->getPage(), kPageFinger);

    openCategory("btn_wrap#nail_wrap");
    tapItem("nail_wrap", "live", 5);
    // `answer` still holds its default "Yes", so the design is applied without further set-up.
    tapUI("apply");
    stepFrames(2);
    EXPECT_EQ(argumentsOf(3).back(), "Apply to All|Are you sure to apply this design to all nails?");
    EXPECT_EQ(makeup->getCurrentHand()->getPage(), kPageHand);
    EXPECT_TRUE(makeup->getHandUI()->isVisible());
    // Only nail 2 was opened, so a visible wrap on the other four shows that the design was
    // copied.
    for (int nail = 1; nail <= 5; ++nail) {
        RVSprite* wrap = makeup->getCurrentHand()->getSharedLayer(nail)->categorySprites.at("nail_wrap");
        ASSERT_NE(wrap, nullptr);
        EXPECT_TRUE(wrap->isVisible()) << nail;
    }
}

TEST_F(MakeupSceneControlsTest, StickerButtonsTurnWhileHeldDeleteAndNeverMove) {
    enterAndChooseTheme();
    openNail(1);
    // The sticker controls stay disabled until the nail has a sticker to act on.
    EXPECT_FALSE(makeup->getFingerPopUI()->isEnabled());
    openCategory("btn_gem#diamond");
    tapItem("diamond", "live", 3);
    stepSeconds(0.6);
    ASSERT_EQ(stickers()->getStickers().size(), 1u);
    EXPECT_TRUE(makeup->getFingerPopUI()->isEnabled());
    // Being back at the saved x position shows that the panel has finished sliding in.
    EXPECT_FLOAT_EQ(makeup->getFingerPopUI()->getPositionX(), makeup->getFingerPopUI()->getSavedPosition().x);
    auto* preview = dynamic_cast<stage::Sprite*>(makeup->getUINode("pop_image"));
    EXPECT_EQ(preview->getTexture(), stickers()->getCurrentSprite()->getTexture());
    // The preview shares the sticker's texture but is scaled to a width of about 45 points.
    EXPECT_NEAR(preview->getBoundingBox().size.width, 45, 1);

    // Holding the clockwise button turns the sticker until the finger lifts; the button stays put.
    RVSprite* sticker = stickers()->getCurrentSprite();
    stage::Node* cw = makeup->getUINode("pop_cw_rotate");
    const stage::Point place = cw->getPosition();
    const float start = sticker->getRotation();
    // The same touch id must run through begin, move and end, so `touchId` is raised only here.
    begin(++touchId, centreOf(cw));
    stepSeconds(1.0);
    // Sliding 40 points aside while holding must neither drag the button nor stop the turning.
    move(touchId, centreOf(cw) + stage::Point(40, 0));
    stepSeconds(0.5);
    end(touchId, centreOf(cw) + stage::Point(40, 0));
    const float turned = sticker->getRotation() - start;
    // The finger is down for 1.0 + 0.5 = 1.5 s at 36 degrees a second, which makes 54 degrees; the
    // tolerance of 4 allows for frame steps.
    EXPECT_NEAR(turned, 36 * 1.5f, 4);
    EXPECT_EQ(cw->getPosition(), place);
    // Another second without a touch shows that lifting the finger ended the rotation.
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(sticker->getRotation() - start, turned);

    tapUI("pop_lock");  // does nothing
    EXPECT_EQ(stickers()->getStickers().size(), 1u);
    tapUI("pop_delete");
    EXPECT_TRUE(stickers()->getStickers().empty());
    // Deleting the last sticker also disables its controls.
    EXPECT_FALSE(makeup->getFingerPopUI()->isEnabled());
}

TEST_F(MakeupSceneControlsTest, ResetClearsTheCategorySoTheNextTapOpensThePanel) {
    enterAndChooseTheme();
    openCategory("btn_bracelet#bracelet");
    tapItem("bracelet", "common", 3);
    ASSERT_TRUE(itemPanel()->isEnabled());
    answer = "No";
    tapMenuItem("reset");
    stepFrames(2);
    EXPECT_EQ(argumentsOf(3).back(), "Reset?|Are you sure to reset?");
    EXPECT_TRUE(RVUtils::endWith(firstSprite(makeup->getLeftHand(), "bracelet"), "/003.png"));

    answer = "Yes";
    tapMenuItem("reset");
    stepFrames(2);
    stepSeconds(0.4);
    // Tapping the category that is already current closes the panel. The reset must therefore
    // forget the category, or the next tap on the bracelet button would count as a second one and
    // open nothing.
    EXPECT_EQ(makeup->getLeftHand()->getCurCategoryName(), nullptr);
    EXPECT_FALSE(itemPanel()->isEnabled());
    // For bracelets the reset state is item 1, not an empty sprite.
    EXPECT_TRUE(RVUtils::endWith(firstSprite(makeup->getLeftHand(), "bracelet"), "/001.png"));
    openCategory("btn_bracelet#bracelet");
    EXPECT_TRUE(itemPanel()->isEnabled());
}

TEST_F(MakeupSceneControlsTest, MoreGamesFollowsTheOpenColumnDownAndBack) {
    // Set before the scene is built, so the answer is ready whenever the scene asks during entry.
    askAnswers[79] = "1";
    enterAndChooseTheme();
    stage::Node* more = makeup->getUINode("moregame");
    ASSERT_TRUE(more->isVisible());
    const stage::Point saved = more->getPosition();
    tapUI("main_pop");
    stepSeconds(0.4);
    const float step = makeup->getUINode("main_pop")->getBoundingBox().size.height + 10;
    // The y axis points up, so moving down subtracts. One step is the button height plus a gap of
    // 10: with a height of 60 it would be 70, and the shift 5 * 70 = 350.
    EXPECT_FLOAT_EQ(more->getPositionY(), saved.y - 5 * step);
    tapUI("main_pop");
    stepSeconds(0.4);
    EXPECT_EQ(more->getPosition(), saved);

    tapUI("moregame");
    // Comparing the whole list also proves that the request was sent exactly once. Key and link
    // are joined by a comma here, but by a bar for the contest page.
    EXPECT_EQ(argumentsOf(25), std::vector<std::string>{std::string(GameSettings::AppKey) + "," +
                                                        GameSettings::DeveloperAppsLink});
}

TEST_F(MakeupSceneControlsTest, MoreGamesIsHiddenWhenTheHostHasNone) {
    askAnswers[79] = "0";
    // No theme needs choosing, since the button's state is already settled on entry.
    enterScene();
    auto* more = dynamic_cast<RVSprite*>(makeup->getUINode("moregame"));
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(more->isEnabled());
    EXPECT_EQ(more->getOpacity2(), 0);
}

TEST_F(MakeupSceneControlsTest, ContestAndHomeReachTheHost) {
    enterAndChooseTheme();
    tapMenuItem("contest");
    // Opening the contest sends two messages: an event under action 43 and the page to open under
    // action 29.
    EXPECT_EQ(argumentsOf(43).back(), "openAward,design");
    EXPECT_EQ(argumentsOf(29), std::vector<std::string>{std::string(GameSettings::AppKey) + "|" +
                                                        GameSettings::AwardPageLink});

    answer = "No";
    tapMenuItem("go_home");
    stepFrames(3);
    EXPECT_EQ(argumentsOf(3).back(), "Are you sure to start over? All changes will be lost.");
    // Refusing must leave the very same scene object running.
    EXPECT_EQ(director()->getRunningScene(), designScene);

    answer = "Yes";
    tapMenuItem("go_home");
    stepFrames(3);
    // While the fade lasts, the transition itself is the running scene.
    EXPECT_NE(dynamic_cast<stage::TransitionFade*>(director()->getRunningScene()), nullptr);
    stepSeconds(0.6);
    // Fetched again after the fade has ended, because the director then runs the incoming scene in
    // place of the transition.
    stage::Scene* home = director()->getRunningScene();
    ASSERT_FALSE(home->getChildren().empty());
    EXPECT_NE(dynamic_cast<Welcome*>(home->getChildren().at(0)), nullptr);
}

}  // namespace
}  // namespace designtest
