/*
 * Drives the theme chooser of the makeup scene with taps and stepped time, then reads the outcome
 * from the scene's nodes, the hands, the jingles and the recorded calls. The first test enters
 * through enterScene and sees the chooser open by itself; the others start with
 * enterAndChooseTheme and reopen it with the theme button. Recorded calls and jingles add up over
 * a test, so the expected counts grow with each accepted choice.
 */
#include <gtest/gtest.h>

#include "MakeupSceneFixture.h"
#include "design/DNPageControl.h"
#include "framework/nodes/RVSprite.h"
#include "model/ModelLayer.h"
#include "stage/core/LayerColor.h"
#include "stage/particles/ParticleSystem.h"

namespace designtest {
namespace {

class MakeupSceneThemesTest : public MakeupSceneFixture {
protected:
    // Adds up the three jingles, so a test can count the plays without knowing which one a choice
    // picked.
    int themeJingles() const { return effectsOf("theme1") + effectsOf("theme2") + effectsOf("theme3"); }
};

// A name without a node, or with a node of another type, gives an empty string: the comparison
// fails readably instead of crashing.
std::string fileOf(MakeupScene* scene, const char* name) {
    auto* sprite = dynamic_cast<RVSprite*>(scene->getUINode(name));
    return sprite ? sprite->getSpriteFileName() : std::string();
}

std::string themeOf(ModelLayer* hand) {
    return hand->getCurThemeName() ? hand->getCurThemeName()->getString() : std::string();
}

TEST_F(MakeupSceneThemesTest, ChooserOpensOnEntryWithItsDemonstrationUntilClosedOnce) {
    enterScene();
    DNScrollView* chooser = makeup->getThemeScroller();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->pages.size(), 6u);
    EXPECT_EQ(chooser->getLocalZOrder(), 1002);
    EXPECT_EQ(makeup->getThemeDimLayer()->getLocalZOrder(), 1001);
    // The demonstration starts on the last page and glides to the first in 2 s.
    EXPECT_NEAR(chooser->getContentOffset().x, chooser->getMinScrollOffset().x, 50);
    stepSeconds(1.0);
    // A tap during it is held by the blocker: neither the picture nor the page beside it takes it.
    tapAt(stage::Point(384, 512));
    tapAt(stage::Point(60, 100));
    // With the second before the taps this makes 2.1 s, just past the 2 s glide, so the offset
    // must be at rest on 0.
    stepSeconds(1.1);
    EXPECT_EQ(makeup->getThemeScroller(), chooser);
    EXPECT_FLOAT_EQ(chooser->getContentOffset().x, 0);
    EXPECT_EQ(makeup->getThemeDimLayer()->getOpacity(), 120);

    // A tap beside the picture closes the chooser; the welcome follows once.
    tapAt(stage::Point(60, 100));
    // The scene lets go of the chooser at once, while the node may stay a child until its closing
    // ends; hence the search through the children later.
    EXPECT_EQ(makeup->getThemeScroller(), nullptr);
    // The flag is static, so it carries over to the second enterScene below, where the chooser
    // stays shut.
    EXPECT_TRUE(MakeupScene::s_themeChooserLeft);
    stepSeconds(0.7);
    for (stage::Node* child : makeup->getChildren()) {
        EXPECT_EQ(dynamic_cast<DNScrollView*>(child), nullptr) << "the chooser is gone after its 0.5 s";
    }
    const std::vector<std::string> welcome = argumentsOf(7);
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0].rfind("Welcome to Varnelle.|Tap a nail to zoom in", 0), 0u);
    EXPECT_EQ(themeOf(makeup->getLeftHand()), "live");

    // The next visit opens no chooser; the theme button opens it without the demonstration.
    enterScene();
    EXPECT_EQ(makeup->getThemeScroller(), nullptr);
    openCategory("btn_theme#theme");
    ASSERT_NE(makeup->getThemeScroller(), nullptr);
    // There is no wait before this tap: a demonstration would hold it, so the closing also proves
    // that none ran.
    tapAt(stage::Point(60, 100));
    stepSeconds(1.0);
    EXPECT_EQ(makeup->getThemeScroller(), nullptr);
    EXPECT_EQ(argumentsOf(7).size(), 1u);
}

TEST_F(MakeupSceneThemesTest, ChooserReopensOnTheCurrentThemesPage) {
    enterAndChooseTheme("princess");
    openCategory("btn_theme#theme");
    DNScrollView* chooser = makeup->getThemeScroller();
    ASSERT_NE(chooser, nullptr);
    // Pages count from 1, dots and offsets from 0: page 4 lies three view widths along and has the
    // dot at index 3.
    EXPECT_EQ(chooser->currentPage, 4);
    EXPECT_FLOAT_EQ(chooser->getContentOffset().x, -3 * chooser->viewSize.width);
    EXPECT_EQ(makeup->getThemePageControl()->getCurrentDot()->getPosition(),
              makeup->getThemePageControl()->getDots().at(3)->getPosition());
    EXPECT_TRUE(makeup->getThemePageControl()->isVisible());
}

TEST_F(MakeupSceneThemesTest, ChoosingAThemeReskinsTheSceneAndBothHands) {
    enterAndChooseTheme("festival");
    for (ModelLayer* hand : {makeup->getLeftHand(), makeup->getRightHand()})
        EXPECT_EQ(themeOf(hand), "festival");
    EXPECT_EQ(argumentsOf(43), std::vector<std::string>{"chooseTheme,festival"});
    EXPECT_EQ(themeJingles(), 1);
    EXPECT_TRUE(makeup->getFireworks()->isVisible());
    EXPECT_EQ(fileOf(makeup, "bg"), "game/kits/bg/festival/001.png");
    EXPECT_EQ(fileOf(makeup, "bottom_bg"), "game/menu/festival/toolbar.png");
    EXPECT_EQ(fileOf(makeup, "main_pop"), "game/button/festival/004.png");
    EXPECT_EQ(fileOf(makeup, "btn_pure#pure_color"), "game/menu/festival/buttons/pure_color.png");
    EXPECT_EQ(fileOf(makeup, "up_down"), "game/menu/festival/down.png");
    EXPECT_EQ(fileOf(makeup, "music"), "game/button/festival/006.png");

    // The music switch keeps showing the music's state in the new theme.
    RVUtils::setIsBGMusicMute(true);
    openCategory("btn_theme#theme");
    stepSeconds(2.1);
    tapThemePicture("stage");
    // The folder follows the theme and the number follows the music: 006 before the mute, 005
    // after it.
    EXPECT_EQ(fileOf(makeup, "music"), "game/button/stage/005.png");
    EXPECT_EQ(fileOf(makeup, "up_down"), "game/menu/stage/down.png");
}

TEST_F(MakeupSceneThemesTest, AThemeChosenTwiceWithinTwoSecondsActsOnce) {
    enterAndChooseTheme("stage");
    openCategory("btn_theme#theme");  // 1.8 s after the first choice
    tapThemePicture("wedding");
    EXPECT_EQ(themeOf(makeup->getCurrentHand()), "stage");
    // The ignored tap leaves the chooser open, so the same picture can be tapped again below.
    EXPECT_NE(makeup->getThemeScroller(), nullptr);
    EXPECT_EQ(argumentsOf(43).size(), 1u);

    // 1.8 s + 0.3 s = 2.1 s since the first choice, so the next tap counts.
    stepSeconds(0.3);
    tapThemePicture("wedding");
    EXPECT_EQ(themeOf(makeup->getCurrentHand()), "wedding");
    EXPECT_EQ(argumentsOf(43).size(), 2u);
    EXPECT_EQ(themeJingles(), 2);
}

}  // namespace
}  // namespace designtest
