/*
 * Checks how the toolbar's category buttons fill, open and close the item list, and what a tap on
 * an item changes: a sprite on the hand, the flower print or the scene's background. Each list
 * item carries a key of category, theme and number as its user object, and the fixture finds items
 * by that key. Because item taps are ignored while the panel slides, openCategory() waits for it
 * to settle; the slide test taps the button directly to get in before that. The grid test needs no
 * scene, as it calls a static function.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MakeupSceneFixture.h"
#include "design/DNPageControl.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "model/CategoryInfo.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "stage/image/Image.h"
#include "support/Matchers.h"

namespace designtest {
namespace {

using stage::test::PointNear;

class MakeupSceneMenusTest : public MakeupSceneFixture {
protected:
    RVLayer* itemPanel() const { return dynamic_cast<RVLayer*>(makeup->getUINode("bottom_frame")); }
    /// Turns the current hand to the finger page of nail 2 by tapping it.
    void openNail() {
        tapNode(makeup->getCurrentHand()->getHandLayout()->getSubLayerByKey("click_rect_2"));
        stepSeconds(0.5);
        ASSERT_EQ(makeup->getCurrentHand()->getPage(), kPageFinger);
    }
    // Takes the first operating sprite without a check, so the current hand must have one for
    // "finger_nail".
    std::string nailShape() const {
        return makeup->getCurrentHand()
            ->getCategoryOperatingSprites("finger_nail")
            .at(0)
            ->getSpriteFileName();
    }
    // A null file means that no flower print is chosen; it becomes an empty string because a
    // std::string must not be built from null.
    std::string flowerFile() const {
        const char* file = makeup->getCurrentHand()->getCurFlowerImgFile();
        return file ? file : "";
    }
};

TEST(MakeupSceneGrid, PlacesTwoRowsOfSevenByItemNumber) {
    // Items are 80 wide with eight equal gaps in a row of seven. At width 768 the gap is (768 -
    // 560) / 8 = 26, so index 0 is centred at 26 + 40 = 66 and index 6 at 7 * 26 + 6 * 80 + 40 =
    // 702. Index 14 lands in an eighth column at 808, beyond the width.
    const struct {
        int index;
        float width, x, y;
    } cases[] = {
        {0, 768, 66, 275},
        {6, 768, 702, 275},
        {7, 768, 66, 175},
        {13, 768, 702, 175},
        {14, 768, 808, 175},                   // further items continue the lower row
        {3, 700, 17.5f * 4 + 3.5f * 80, 275},  // gaps of (700 - 560) / 8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_THAT(MakeupScene::itemGridPosition(c.index, c.width), PointNear(stage::Point(c.x, c.y), 1e-4));
    }
}

TEST_F(MakeupSceneMenusTest, CategoryTappedTwiceClosesAndAThirdTimeReopensWithAFreshList) {
    enterAndChooseTheme();
    openCategory("btn_bracelet#bracelet");
    ASSERT_TRUE(itemPanel()->isEnabled());
    // The panel's top edge tells its state: 377 when fully open, and at or below the bottom of the
    // screen when closed.
    EXPECT_FLOAT_EQ(itemPanel()->getBoundingBox().getMaxY(), 377);
    EXPECT_TRUE(makeup->getMenuHighlight()->isVisible());
    // The arrow may be either hidden or fully transparent; both count as not shown.
    EXPECT_FALSE(makeup->getUINode("up_down")->isVisible() && makeup->getUINode("up_down")->getOpacity() > 0);
    stage::Node* first = listItem("bracelet", "common", 2);
    ASSERT_NE(first, nullptr);
    // The name marks this node. A rebuilt list has new nodes without it, which is more reliable
    // than comparing pointers, since a new node may reuse a freed address.
    first->setName("seen");

    openCategory("btn_bracelet#bracelet");
    EXPECT_FALSE(itemPanel()->isEnabled());
    EXPECT_LE(itemPanel()->getBoundingBox().getMaxY(), 0.01f);
    EXPECT_FALSE(makeup->getMenuHighlight()->isVisible());

    openCategory("btn_bracelet#bracelet");
    EXPECT_TRUE(itemPanel()->isEnabled());
    EXPECT_FLOAT_EQ(itemPanel()->getBoundingBox().getMaxY(), 377);
    stage::Node* again = listItem("bracelet", "common", 2);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->getName(), "seen");
    // Closing the panel sounds as well, so three taps give three effects.
    EXPECT_EQ(effectsOf("pop"), 3);
}

TEST_F(MakeupSceneMenusTest, ListOpensOnTheCurrentThemesPageOrOnTheFirst) {
    enterAndChooseTheme("wedding");
    openNail();
    openCategory("btn_pure#pure_color");
    DNScrollView* list = makeup->getItemsScroller();
    EXPECT_EQ(list->pages.size(), 6u);
    // currentPage counts from 1 while `pages` is indexed from 0, so the wedding page is number 3
    // here but pages.at(2).
    EXPECT_EQ(list->currentPage, 3);
    EXPECT_EQ(makeup->getItemsPageControl()->getNumberOfPages(), 6);
    EXPECT_NE(listItem("pure_color", "wedding", 14), nullptr);
    // A full page holds two rows of seven items.
    EXPECT_EQ(list->pages.at(0)->getChildrenCount(), 14u);

    // A category with the "common" theme only opens on its one page, in the current theme's frame.
    openCategory("btn_shape#finger_nail");
    EXPECT_TRUE(itemPanel()->isEnabled());
    // The scroller object stays the same when the category changes; only its pages are replaced,
    // so `list` remains usable.
    ASSERT_EQ(list->pages.size(), 1u);
    EXPECT_EQ(list->currentPage, 1);
    EXPECT_EQ(dynamic_cast<RVSprite*>(list->pages.at(0))->getSpriteFileName(), "game/menu/wedding/frame.png");
    EXPECT_FALSE(makeup->getItemsPageControl()->isVisible());
    EXPECT_NE(listItem("finger_nail", "common", 8), nullptr);
}

TEST_F(MakeupSceneMenusTest, MissingItemPicturesLeaveGapsInTheGrid) {
    namespace fs = std::filesystem;
    fs::path icons = std::filesystem::path(testFolder()) / "icons";
    fs::create_directories(icons);
    stage::Image icon;
    icon.initWithSize(80, 80);
    // Only these four pictures exist although the theme will claim ten items, so there are gaps in
    // the middle and at the end.
    for (int n : {1, 2, 4, 9})
        ASSERT_TRUE(icon.saveToFile((icons / RVUtils::createFileName("", n, 3)).string()));
    enterAndChooseTheme();
    // The theme is altered before the category is opened, because the list is built from it at
    // that tap.
    CategoryInfo* info = makeup->getCurrentHand()->getCategoryInfo("bracelet");
    ASSERT_NE(info, nullptr);
    ThemeInfo* theme = info->getTheme("common");
    theme->setIconDirectory(stage::String::create(icons.string() + "/"));
    theme->setItemsCount(10);

    openCategory("btn_bracelet#bracelet");
    EXPECT_EQ(listItem("bracelet", "common", 3), nullptr);
    EXPECT_EQ(makeup->getItemsScroller()->pages.at(0)->getChildrenCount(), 4u);
    for (int n : {1, 2, 4, 9}) {
        SCOPED_TRACE(n);
        stage::Node* item = listItem("bracelet", "common", n);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTag(), n);
        // Item n keeps cell n - 1 even when earlier items are missing. Item 9 has index 8, the
        // second cell of the lower row, at (2 * 26 + 80 + 40, 175) = (172, 175).
        EXPECT_THAT(item->getPosition(), PointNear(MakeupScene::itemGridPosition(n - 1, 768), 1e-4));
    }
}

TEST_F(MakeupSceneMenusTest, TapsOnItemsDuringTheSlideAreIgnored) {
    enterAndChooseTheme();
    ModelLayer* hand = makeup->getCurrentHand();
    openCategory("btn_bracelet#bracelet");
    // Copied into a string so that the later comparison does not depend on the category's own text
    // staying unchanged.
    const std::string before = hand->getCategoryInfo("bracelet")->spriteFileText();

    // Switching to another category slides the list down and up again.
    tapUI("btn_print#handPrint");
    stepSeconds(0.45);  // down in 0.2 s, then 0.25 s of the 0.3 s way up
    stage::Node* item = listItem("handPrint", "common", 3);
    ASSERT_NE(item, nullptr);
    ASSERT_GT(centreOf(item).y, 150);  // above the toolbar, where a finger can reach it
    tapNode(item);
    // An ignored tap must leave no trace: no highlight, no stored file and no sound.
    EXPECT_FALSE(makeup->getItemHighlight()->isVisible());
    EXPECT_STREQ(hand->getCategoryInfo("handPrint")->spriteFileText(), "");
    EXPECT_EQ(effectsOf("click"), 0);

    // This brings the total to 0.65 s, past the 0.5 s that the whole slide takes, so the same item
    // now reacts.
    stepSeconds(0.2);
    tapNode(item);
    EXPECT_TRUE(RVUtils::endWith(hand->getCategoryInfo("handPrint")->spriteFileText(), "/003.png"));
    EXPECT_TRUE(makeup->getItemHighlight()->isVisible());
    // The highlight is moved into the item's own page, which makes the two positions directly
    // comparable.
    EXPECT_EQ(makeup->getItemHighlight()->getParent(), item->getParent());
    EXPECT_EQ(makeup->getItemHighlight()->getPosition(), item->getPosition());
    EXPECT_EQ(effectsOf("click"), 1);
    // Choosing a hand print must not disturb the bracelet chosen before.
    EXPECT_STREQ(hand->getCategoryInfo("bracelet")->spriteFileText(), before.c_str());
}

TEST_F(MakeupSceneMenusTest, EachCategoryPlaysItsEffectAndMarksItsItem) {
    enterAndChooseTheme();
    openNail();
    // `markDrop` is how far the highlight sits below the item's position: with a drop of 8, an
    // item at y 275 has its mark at 267.
    const struct {
        const char* button;
        const char* category;
        const char* effect;
        float markDrop;
    } cases[] = {
        {"btn_pure#pure_color", "pure_color", "click2", 8},
        {"btn_glisten#glisten_color", "glisten_color", "click2", 8},
        {"btn_gradual#gradual_color", "gradual_color", "click2", 1},
        {"btn_gem#diamond", "diamond", "diamond", 0},
        {"btn_clay#polymerClay", "polymerClay", "diamond", 0},
        {"btn_wrap#nail_wrap", "nail_wrap", "click2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        openCategory(c.button);
        // Several categories share an effect, so the count is compared before and after the tap
        // instead of with a fixed total.
        const int before = effectsOf(c.effect);
        tapItem(c.category, "live", 4);
        EXPECT_EQ(effectsOf(c.effect), before + 1);
        stage::Node* item = listItem(c.category, "live", 4);
        stage::Node* mark = makeup->getItemHighlight();
        EXPECT_THAT(mark->getPosition(), PointNear(item->getPosition() - stage::Point(0, c.markDrop), 1e-3));
        // Over the page's own picture (a child below zero draws under it) and behind the item.
        ASSERT_EQ(mark->getParent(), item->getParent());
        EXPECT_TRUE(mark->isVisible());
        // Siblings draw in ascending z-order, so the mark needs a value from zero up to just below
        // the item's.
        EXPECT_GE(mark->getLocalZOrder(), 0);
        EXPECT_LT(mark->getLocalZOrder(), item->getLocalZOrder());
        stepSeconds(0.6);
    }
    EXPECT_FALSE(makeup->getUINode("return")->isVisible());  // nail wraps do not paint
}

TEST_F(MakeupSceneMenusTest, AnotherNailShapeAfterDesigningAsksAndNoKeepsTheDesign) {
    enterAndChooseTheme();
    openNail();
    // Without a design the shape changes at once.
    openCategory("btn_shape#finger_nail");
    tapItem("finger_nail", "common", 3);
    EXPECT_TRUE(RVUtils::endWith(nailShape(), "/003.png"));
    // No question may have been sent yet, since there is no design to lose.
    EXPECT_TRUE(argumentsOf(3).empty());

    openCategory("btn_gem#diamond");
    tapItem("diamond", "live", 2);
    // Placing a sticker is what marks the hand as having its own design, and this makes the next
    // change of shape ask first.
    ASSERT_TRUE(makeup->getCurrentHand()->getOwnDesign());
    openCategory("btn_shape#finger_nail");
    answer = "No";
    tapItem("finger_nail", "common", 5);
    stepFrames(2);
    EXPECT_EQ(argumentsOf(3).back(),
              "Are you sure you want to choose another kind of nail? All changes will be lost.");
    // After a refusal the shape, the design flag and the sticker must all survive.
    EXPECT_TRUE(RVUtils::endWith(nailShape(), "/003.png"));
    EXPECT_TRUE(makeup->getCurrentHand()->getOwnDesign());
    EXPECT_EQ(makeup->getCurrentHand()->getCurrentSharedLayer()->geometryLayer->getStickers().size(), 1u);

    answer = "Yes";
    stepSeconds(0.2);
    // The shape list is still open from the refused attempt, so the item can be tapped again
    // without reopening the category.
    tapItem("finger_nail", "common", 5);
    stepFrames(2);
    EXPECT_TRUE(RVUtils::endWith(nailShape(), "/005.png"));
    // Agreeing changes the shape and removes the stickers with the old design.
    EXPECT_TRUE(makeup->getCurrentHand()->getCurrentSharedLayer()->geometryLayer->getStickers().empty());
}

TEST_F(MakeupSceneMenusTest, FlowerPrintPatternKeepsTheDotColourAndThePaletteLeadsBack) {
    enterAndChooseTheme();
    openNail();
    openCategory("btn_flower#flowerPrint");
    EXPECT_TRUE(makeup->getUINode("return")->isVisible());
    tapItem("flowerPrint", "common", 5);
    // The file name joins pattern and colour: 005_002 is pattern 5 in colour 2. That is the
    // starting colour, as entry 1 of the palette serves as the way back.
    EXPECT_EQ(flowerFile(), "game/kits/flowerPrint/dot/005/005_002.png");
    DNScrollView* list = makeup->getItemsScroller();
    ASSERT_EQ(list->pages.size(), 1u);
    // Choosing a pattern swaps the list's content for the colour palette, on one page of 14
    // entries.
    ASSERT_EQ(list->pages.at(0)->getChildrenCount(), 14u);
    EXPECT_EQ(makeup->getItemsPageControl()->getNumberOfPages(), 1);

    // Colour 7 of the palette, then colour 1 back to the patterns.
    auto paletteEntry = [&](int n) { return list->pages.at(0)->getChildren().at(n - 1); };
    // Entry n is child n - 1 of the first page. The lambda looks it up on every call, because
    // switching between patterns and palette replaces the content.
    tapNode(paletteEntry(7));
    EXPECT_EQ(flowerFile(), "game/kits/flowerPrint/dot/005/005_007.png");
    tapNode(paletteEntry(1));
    ASSERT_NE(listItem("flowerPrint", "common", 3), nullptr);
    // Going back to the patterns leaves the chosen flower print alone.
    EXPECT_EQ(flowerFile(), "game/kits/flowerPrint/dot/005/005_007.png");
    tapItem("flowerPrint", "common", 3);
    // The new pattern 3 takes over colour 7 from the earlier choice instead of starting again at
    // colour 2.
    EXPECT_EQ(flowerFile(), "game/kits/flowerPrint/dot/003/003_007.png");

    // Choosing pattern 3 brought the palette up again, so entry 1 is needed once more to reach the
    // patterns.
    tapNode(paletteEntry(1));
    tapItem("flowerPrint", "common", 1);  // "none"
    EXPECT_EQ(flowerFile(), "");
}

TEST_F(MakeupSceneMenusTest, BackgroundItemsChangeTheScenesBackground) {
    enterAndChooseTheme("stage");
    auto* bg = dynamic_cast<RVSprite*>(makeup->getUINode("bg"));
    openCategory("btn_bg#bg");
    // The list opens on the page of the theme chosen on entry, here "stage" on page 2.
    EXPECT_EQ(makeup->getItemsScroller()->currentPage, 2);
    // This item is on another theme's page, so the fixture's tapItem() scrolls there before
    // tapping.
    tapItem("bg", "festival", 3);
    EXPECT_EQ(bg->getSpriteFileName(), "game/kits/bg/festival/003.png");
    EXPECT_EQ(effectsOf("click"), 1);
    // Item 1 is the current theme's own background, whichever page it is on.
    tapItem("bg", "live", 1);
    // The item was tapped on the "live" page, yet the picture comes from "stage", the theme chosen
    // on entry.
    EXPECT_EQ(bg->getSpriteFileName(), "game/kits/bg/stage/001.png");
    EXPECT_EQ(bg->getBlendFunc(), stage::BlendFunc::DISABLE);  // opaque: drawn without blending
}

}  // namespace
}  // namespace designtest
