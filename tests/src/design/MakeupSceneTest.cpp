/*
 * Checks the design scene's layout on entry and how its panels, menu and toolbar move, without any
 * capture of the screen. Tests enter the scene, tap nodes or call the scene directly, let a set
 * time pass and then read positions and flags, so the waits are matched to the lengths of the
 * animations. Host answers come from askAnswers for values the scene asks for and from answer for
 * questions; an empty answer leaves a question open. Stored settings and search paths must be in
 * place before the scene is entered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MakeupSceneFixture.h"
#include "design/DNPageControl.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "model/ModelLayer.h"
#include "panels/KPPopupMenu.h"
#include "stage/core/TransitionFade.h"
#include "stage/image/Image.h"
#include "stage/services/UserDefault.h"

namespace designtest {
namespace {

using MakeupSceneTest = MakeupSceneFixture;

/// The picture file the hand shows for its skin.
std::string skinFile(ModelLayer* hand) {
    // The first sprite stands for the skin. A hand without one gives an empty name, which fails
    // the comparison with a message instead of reading past the end.
    stage::Vector<RVSprite*> sprites = hand->getCategoryOperatingSprites("hand_skin");
    return sprites.empty() ? std::string() : sprites.at(0)->getSpriteFileName();
}

TEST_F(MakeupSceneTest, StartsWithTheLeftHandPageAndEveryPanelInItsPlace) {
    enterScene();
    const char* names[] = {"bg",
                           "main_pop",
                           "go_home",
                           "music",
                           "reset",
                           "camera",
                           "photo",
                           "contest",
                           "moregame",
                           "bottom_bg",
                           "up_down",
                           "bottom_frame",
                           "skin_color",
                           "apply_both",
                           "right_hand",
                           "color_1",
                           "color_4",
                           "color_bg",
                           "back",
                           "apply",
                           "return",
                           "pop_lock",
                           "pop_delete",
                           "pop_cw_rotate",
                           "pop_image",
                           "btn_theme#theme",
                           "btn_pure#pure_color",
                           "btn_rings#rings"};
    // Expects rather than asserts, so one run names all the missing nodes.
    for (const char* name : names) EXPECT_NE(makeup->getUINode(name), nullptr) << name;

    // The right hand is the left one mirrored, hidden until the player switches.
    ModelLayer* left = makeup->getLeftHand();
    ModelLayer* right = makeup->getRightHand();
    EXPECT_EQ(left->getTag(), 1);
    EXPECT_EQ(right->getTag(), 2);
    EXPECT_EQ(makeup->getCurrentHand(), left);
    EXPECT_TRUE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    // The negative x scale does the mirroring; the size is the same as the left hand's.
    EXPECT_FLOAT_EQ(right->getHandLayout()->getScaleX(), -TO_SCALE_WIDTH);
    EXPECT_FLOAT_EQ(left->getHandLayout()->getScaleX(), TO_SCALE_WIDTH);
    EXPECT_EQ(left->getPage(), kPageHand);

    // The item panel hangs below the visible bottom; the slide-in panels wait off-screen, disabled.
    auto* panel = dynamic_cast<RVLayer*>(makeup->getUINode("bottom_frame"));
    EXPECT_FALSE(panel->isEnabled());
    // The panel's upper edge is at or below the bottom of the screen, with 0.01 allowed for
    // rounding.
    EXPECT_LE(panel->getBoundingBox().getMaxY(), 0.01f);
    for (RVLayer* popPanel : {makeup->getHandPopUI(), makeup->getFingerPopUI()}) {
        EXPECT_FALSE(popPanel->isEnabled());
        // Hidden slide-in panels are parked at x 868 or further, past the right edge at 768.
        EXPECT_GE(popPanel->getPositionX(), 768 + 100);
    }
    EXPECT_TRUE(makeup->getHandUI()->isVisible());
    EXPECT_FALSE(makeup->getFingerUI()->isVisible());
    EXPECT_FALSE(makeup->getUINode("return")->isVisible());
    EXPECT_EQ(makeup->getMenuScroller()->currentPage, 1);
    EXPECT_EQ(makeup->getPopMenu()->getLocalZOrder(), 999);
    EXPECT_EQ(makeup->getUINode("bottom_bg")->getLocalZOrder(), 40);
    // The background lies under the control panels, which lie under the hands.
    EXPECT_LT(makeup->getUINode("bg")->getLocalZOrder(), makeup->getHandUI()->getLocalZOrder());
    EXPECT_LT(makeup->getHandUI()->getLocalZOrder(), left->getLocalZOrder());
    EXPECT_EQ(Common::s_bgMusicIndex, 2);
}

TEST_F(MakeupSceneTest, StoredSkinOutsideOneToFourShowsTheFirstSkin) {
    const struct {
        int stored;
        // 1 to 4 name a skin of their own. Values on both sides of that range, here 0, -2 and 5,
        // show 001.png.
        const char* file;
    } cases[] = {{0, "001.png"}, {3, "003.png"}, {4, "004.png"}, {5, "001.png"}, {-2, "001.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written before the scene is entered, since the skin is chosen while the scene is built.
        // Each round builds a new scene.
        stage::UserDefault::getInstance()->setIntegerForKey(MakeupScene::kSkinKey, c.stored);
        enterScene();
        for (ModelLayer* hand : {makeup->getLeftHand(), makeup->getRightHand()}) {
            // The slash makes the whole file name count, so a longer name that merely ends in
            // 001.png does not pass.
            EXPECT_TRUE(RVUtils::endWith(skinFile(hand), std::string("/") + c.file)) << skinFile(hand);
        }
    }
}

TEST_F(MakeupSceneTest, BackgroundFallsBackToTheJpegWhenThePngCannotBeMade) {
    namespace fs = std::filesystem;
    fs::path root = std::filesystem::path(testFolder()) / "pack-override";
    fs::create_directories(root / "game/kits/bg/live");
    // The PNG exists but cannot be decoded, so the fallback has to come from the failed loading; a
    // check that the file is there would not be enough.
    std::ofstream(root / "game/kits/bg/live/001.png") << "not a picture";
    stage::Image jpeg;
    // An unusual size, so that the check at the end can tell this JPEG from a background of the
    // asset folder.
    jpeg.initWithSize(64, 32);
    ASSERT_TRUE(jpeg.saveToFile((root / "game/kits/bg/live/001.jpg").string()));
    // The override folder comes first and wins for the background; everything else is still found
    // in the asset folder.
    stage::FileUtils::getInstance()->setSearchPaths({root.string(), VARNELLE_ASSET_DIR});
    enterScene();
    auto* bg = dynamic_cast<RVSprite*>(makeup->getUINode("bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getSpriteFileName(), "game/kits/bg/live/001.jpg");
    EXPECT_EQ(bg->getContentSize(), stage::Size(64, 32));
}

TEST_F(MakeupSceneTest, EmptySpaceTapClosesTheOpenPanelsAndTheMenu) {
    enterAndChooseTheme();
    auto* panel = dynamic_cast<RVLayer*>(makeup->getUINode("bottom_frame"));
    openCategory("btn_bracelet#bracelet");
    ASSERT_TRUE(panel->isEnabled());
    // Opens a second panel beside the item panel, so that the one tap below has two to close.
    tapUI("skin_color");
    stepSeconds(0.6);
    ASSERT_TRUE(makeup->getHandPopUI()->isEnabled());

    const stage::Point beside(720, 600);  // right of the hand, above the toolbar and the list
    tapAt(beside);
    stepSeconds(0.6);
    EXPECT_FALSE(panel->isEnabled());
    // Disabled is not enough: the panel must also have slid back below the screen.
    EXPECT_LE(panel->getBoundingBox().getMaxY(), 0.01f);
    EXPECT_FALSE(makeup->getHandPopUI()->isEnabled());
    EXPECT_GE(makeup->getHandPopUI()->getPositionX(), 768 + 100);
    EXPECT_FALSE(makeup->getMenuHighlight()->isVisible());
    EXPECT_TRUE(makeup->getUINode("up_down")->isVisible());

    tapUI("main_pop");
    stepSeconds(0.3);
    ASSERT_TRUE(makeup->getPopMenu()->isOpened());
    tapAt(beside);
    // Checked without a wait: the menu counts as closed from the tap on, whatever its animation
    // still has to do.
    EXPECT_FALSE(makeup->getPopMenu()->isOpened());

    // A tap on the hand itself is not empty space.
    openCategory("btn_bracelet#bracelet");
    ASSERT_TRUE(panel->isEnabled());
    // The item panel must stay open here, as taps on the hand are needed while items are being
    // chosen.
    tapAt(stage::Point(390, 450));  // the palm
    stepSeconds(0.4);
    EXPECT_TRUE(panel->isEnabled());
}

TEST_F(MakeupSceneTest, ShowingAShownPanelDoesNotRestartItsBounce) {
    enterAndChooseTheme();
    RVLayer* skin = makeup->getHandPopUI();
    // The saved position is the panel's resting place when shown, and the bounce is measured from
    // it.
    const float saved = skin->getSavedPosition().x;
    makeup->sethandPopUIIsVisible(true);
    stepSeconds(0.35);  // in the bounce: on its way out to saved + 20
    makeup->sethandPopUIIsVisible(true);
    stepSeconds(0.05);
    // At 0.40 s the panel is at the far point of its bounce. Had the second call started the slide
    // again, it would still be well away from there.
    EXPECT_NEAR(skin->getPositionX(), saved + 20, 2.0f);
    stepSeconds(0.2);
    // After 0.6 s in all the panel rests exactly on its saved position.
    EXPECT_FLOAT_EQ(skin->getPositionX(), saved);

    // Likewise hiding twice: the second call leaves the slide-out alone.
    makeup->sethandPopUIIsVisible(false);
    stepSeconds(0.15);
    const float halfway = skin->getPositionX();
    makeup->sethandPopUIIsVisible(false);
    stepSeconds(0.2);
    // Past the halfway mark and at 868 only 0.35 s after the first call: the slide went on as it
    // was, neither stopped nor begun anew.
    EXPECT_GT(skin->getPositionX(), halfway);
    EXPECT_FLOAT_EQ(skin->getPositionX(), 768 + 100);
}

TEST_F(MakeupSceneTest, PopMenuHasNoCameraOnTheFingerPage) {
    enterAndChooseTheme();
    kp::KPPopupMenu* menu = makeup->getPopMenu();
    EXPECT_EQ(menu->getVerticalItemCount(), 5);

    tapNode(makeup->getLeftHand()->getHandLayout()->getSubLayerByKey("click_rect_3"));
    stepSeconds(0.5);
    ASSERT_EQ(makeup->getLeftHand()->getPage(), kPageFinger);
    // Only the camera leaves the count. The count covers the vertical items, so it is 4 although
    // five named items are visible below.
    EXPECT_EQ(menu->getVerticalItemCount(), 4);
    tapUI("main_pop");
    stepSeconds(0.4);
    EXPECT_FALSE(makeup->getUINode("camera")->isVisible());
    for (const char* name : {"music", "reset", "photo", "contest", "go_home"}) {
        EXPECT_TRUE(makeup->getUINode(name)->isVisible()) << name;
    }
    // The same button closes the menu again, so that the tap after the return to the hand page
    // opens it.
    tapUI("main_pop");
    stepSeconds(0.4);

    // Going back must undo the change: the camera returns to the menu and the hand's controls
    // replace the finger's.
    tapUI("back");
    stepSeconds(0.5);
    ASSERT_EQ(makeup->getLeftHand()->getPage(), kPageHand);
    EXPECT_EQ(menu->getVerticalItemCount(), 5);
    tapUI("main_pop");
    stepSeconds(0.4);
    EXPECT_TRUE(makeup->getUINode("camera")->isVisible());
    EXPECT_TRUE(makeup->getHandUI()->isVisible());
    EXPECT_FALSE(makeup->getFingerUI()->isVisible());
}

TEST_F(MakeupSceneTest, MenuStepsAsideForTheBannerAndBack) {
    // The host says that a banner is showing (57) and gives its size (102); both are asked for
    // again at intervals, so a changed answer takes effect later.
    askAnswers[57] = "Y";
    askAnswers[102] = "{768,90}";
    enterAndChooseTheme();
    kp::KPPopupMenu* menu = makeup->getPopMenu();
    const stage::Point saved = menu->getSavedPosition();
    stepSeconds(2.3);  // the next check, then the 0.2 s move
    // Down by the banner's height of 90 and a gap of 10. It is measured from the saved position,
    // so repeated checks do not add up.
    EXPECT_FLOAT_EQ(menu->getPositionY(), saved.y - 90 - 10);
    askAnswers[57] = "N";
    stepSeconds(2.3);
    EXPECT_FLOAT_EQ(menu->getPositionY(), saved.y);
    EXPECT_FALSE(argumentsOf(12).empty());  // the banner was asked for on entry
}

TEST_F(MakeupSceneTest, LeavingTheSceneDropsAnAnswerStillOnItsWay) {
    enterAndChooseTheme();
    answer.clear();  // the host answers late
    tapUI("main_pop");
    stepSeconds(0.4);
    tapUI("go_home");
    ASSERT_FALSE(argumentsOf(3).empty());
    ASSERT_EQ(argumentsOf(3).back(), "Are you sure to start over? All changes will be lost.");
    // Without this reference the scene could be destroyed on leaving, and the test would not show
    // that a living scene off the screen ignores the answer.
    stage::RefPtr<stage::Scene> keep(designScene);  // the scene object outlives its exit
    stage::Scene* other = runEmptyScene();
    stepFrames(2);
    // The Yes would normally lead home, so a scene that still listened would replace the empty one
    // now running.
    transport.answer(MakeupScene::kAskHome, "Yes", 3);
    stepFrames(3);
    EXPECT_EQ(director()->getRunningScene(), other);
}

TEST_F(MakeupSceneTest, SlideButtonLowersTheToolbarAndRaisesItAgain) {
    enterAndChooseTheme();
    auto* toolbar = dynamic_cast<RVSprite*>(makeup->getUINode("bottom_bg"));
    auto* slide = dynamic_cast<RVSprite*>(makeup->getUINode("up_down"));
    const stage::Point saved = toolbar->getSavedPosition();
    tapNode(slide);
    stepSeconds(0.3);
    // The toolbar goes down by exactly its own height, and the button's picture turns to the up
    // arrow.
    EXPECT_FLOAT_EQ(toolbar->getPositionY(), saved.y - toolbar->getContentSize().height);
    EXPECT_EQ(slide->getSpriteFileName(), "game/menu/live/up.png");
    tapNode(slide);  // within 500 ms: nothing
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(toolbar->getPositionY(), saved.y - toolbar->getContentSize().height);
    // About 0.6 s after the first tap but only 0.3 s after the ignored one, so an ignored tap must
    // not start the 500 ms again.
    tapNode(slide);
    stepSeconds(0.3);
    EXPECT_EQ(toolbar->getPosition(), saved);
    EXPECT_EQ(slide->getSpriteFileName(), "game/menu/live/down.png");
}

TEST_F(MakeupSceneTest, DeviceBackKeyAsksBeforeGoingHome) {
    enterAndChooseTheme();
    answer = "No";
    // The key is handed straight to the pop-up menu, and it must ask the same question as the
    // menu's own home item.
    makeup->getPopMenu()->keyBackClicked();
    stepFrames(2);
    ASSERT_FALSE(argumentsOf(3).empty());
    EXPECT_EQ(argumentsOf(3).back(), "Are you sure to start over? All changes will be lost.");
    // After a No the design scene is still the running one.
    EXPECT_EQ(director()->getRunningScene(), designScene);
}

}  // namespace
}  // namespace designtest
