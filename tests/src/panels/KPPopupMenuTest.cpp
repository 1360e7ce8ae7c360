// The pop-up menu's fan-out towards the middle of the screen from each
// quarter, gaps closed for missing tags, closed buttons stacked behind the
// main one, toggling through the main button, and removeItem.
#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "panels/KPPopupMenu.h"
#include "support/Matchers.h"

using kp::KPPopupMenu;
using stage::Point;
using stage::test::PointNear;

namespace {

constexpr int kMain = KPPopupMenu::kDefaultMainItemTag;

// Builds a menu with two horizontal buttons and one vertical button around a main button, and
// records what the owner is told. Tests move the clock by hand, so positions can be checked in the
// middle of an animation as well as after it.
class KPPopupMenuTest : public paneltest::PanelsFixture {
protected:
    /// A menu on the scene with a main sprite of "main.png" (40 x 20) at `mainAt`,
    /// horizontal buttons 1 and 2, vertical button 3 (sprites of "b.png").
    KPPopupMenu* addMenu(const Point& mainAt, const std::vector<int>& horizontal = {1, 2},
                         const std::vector<int>& vertical = {3}) {
        KPPopupMenu* menu = KPPopupMenu::create(&owner, menu_selector(paneltest::ItemRecorder::pressed));
        // These buttons are added at 0, 0 because the menu places them itself, behind the main
        // button while closed and fanned out when open.
        for (int tag : {1, 2, 3}) menu->addSpriteMenuItem("b.png", 0, 0, tag, 1, "_", "selected", 0, -128);
        menu->addSpriteMenuItem("main.png", mainAt.x, mainAt.y, kMain, 1, "_", "selected", 5, -128);
        menu->setHorizontalItemTags(horizontal.data(), static_cast<int>(horizontal.size()));
        menu->setVerticalItemTags(vertical.data(), static_cast<int>(vertical.size()));
        scene->addChild(menu);
        return menu;
    }
    stage::Node* item(KPPopupMenu* menu, int tag) const { return menu->getItemByTag(tag); }

    paneltest::ItemRecorder owner;
};

// The direction depends on which half of the 768 x 1024 window the main button is in. From (100,
// 100) the horizontal buttons go right to (150, 100) and (200, 100), and the vertical one goes up
// to (100, 130).
TEST_F(KPPopupMenuTest, ButtonsFanOutTowardsTheMiddleFromEveryQuarter) {
    // Steps: width 40 or height 20 of the main button plus the space of 10.
    const struct {
        const char* quarter;
        Point main;
        Point horizontalStep;
        Point verticalStep;
    } cases[] = {
        {"lower left", Point(100, 100), Point(50, 0), Point(0, 30)},
        {"lower right", Point(600, 100), Point(-50, 0), Point(0, 30)},
        {"upper left", Point(100, 900), Point(50, 0), Point(0, -30)},
        {"upper right", Point(600, 900), Point(-50, 0), Point(0, -30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarter);
        KPPopupMenu* menu = addMenu(c.main);
        menu->openMenu(false);
        EXPECT_TRUE(menu->isOpened());
        // By 0.25 s the fan-out has ended, so the final positions can be compared.
        stepSeconds(0.25);
        EXPECT_THAT(item(menu, 1)->getPosition(), PointNear(c.main + c.horizontalStep, 1e-3));
        EXPECT_THAT(item(menu, 2)->getPosition(), PointNear(c.main + c.horizontalStep * 2, 1e-3));
        EXPECT_THAT(item(menu, 3)->getPosition(), PointNear(c.main + c.verticalStep, 1e-3));
        for (int tag : {1, 2, 3}) EXPECT_TRUE(item(menu, tag)->isVisible());
        // Removed so that the next quarter starts with only its own menu on the scene.
        menu->removeFromParent();
    }
    EXPECT_TRUE(owner.items.empty()) << "openMenu(false) does not notify";
}

// Tag 99 has no button, so button 2 moves up into the second place. With no space the step is the
// main button's width of 40, which puts it at 100 + 2 x 40 = 180 instead of 220.
TEST_F(KPPopupMenuTest, MissingTagTakesNoPlaceAndButtonSpaceSetsTheGap) {
    KPPopupMenu* menu = addMenu(Point(100, 100), {1, 99, 2}, {});
    menu->setButtonSpace(0);
    menu->openMenu(false);
    stepSeconds(0.25);
    EXPECT_THAT(item(menu, 1)->getPosition(), PointNear(Point(140, 100), 1e-3));
    EXPECT_THAT(item(menu, 2)->getPosition(), PointNear(Point(180, 100), 1e-3));
    // The count is the length of the tag list, so it still includes the tag without a button.
    EXPECT_EQ(menu->getHorizontalItemCount(), 3);
    EXPECT_EQ(menu->getVerticalItemCount(), 0);
}

TEST_F(KPPopupMenuTest, ClosedButtonsStackHiddenBehindTheMainOne) {
    KPPopupMenu* fresh = KPPopupMenu::create(nullptr, nullptr);
    EXPECT_EQ(fresh->getHorizontalItemCount(), 0);
    EXPECT_EQ(fresh->getVerticalItemCount(), 0);

    KPPopupMenu* menu = addMenu(Point(300, 300));
    // Each list counts down from the main button's order separately, so buttons 1 and 3 share a
    // level and button 2 lies one below them.
    int mainZ = item(menu, kMain)->getLocalZOrder();
    const struct {
        int tag;
        int z;
    } stacked[] = {{1, mainZ - 1}, {2, mainZ - 2}, {3, mainZ - 1}};
    for (const auto& s : stacked) {
        SCOPED_TRACE(s.tag);
        EXPECT_FALSE(item(menu, s.tag)->isVisible());
        EXPECT_THAT(item(menu, s.tag)->getPosition(), PointNear(Point(300, 300), 1e-3));
        EXPECT_EQ(item(menu, s.tag)->getLocalZOrder(), s.z);
    }
}

TEST_F(KPPopupMenuTest, MainButtonTogglesWithItsOpenedPictureAndTheOwnerSeesEveryPress) {
    KPPopupMenu* menu = addMenu(Point(100, 100));
    tap(1, Point(100, 100));
    EXPECT_TRUE(menu->isOpened());
    // The two main pictures differ in size, so the content size tells which one is showing.
    EXPECT_EQ(item(menu, kMain)->getContentSize(), paneltest::kMainOpenedSize);
    stepSeconds(0.25);

    tap(2, Point(100, 100));
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(item(menu, kMain)->getContentSize(), paneltest::kMainSize);
    // The state changes at the tap, but the buttons must stay visible while they fold back and are
    // hidden only at the end.
    EXPECT_TRUE(item(menu, 1)->isVisible()) << "folding back takes 0.2 s";
    stepSeconds(0.25);
    for (int tag : {1, 2, 3}) {
        EXPECT_FALSE(item(menu, tag)->isVisible());
        EXPECT_THAT(item(menu, tag)->getPosition(), PointNear(Point(100, 100), 1e-3));
    }
    EXPECT_EQ(owner.tags(), (std::vector<int>{kMain, kMain}));

    // The notifying forms report the main button; closing a closed menu does nothing unless immediate.
    menu->openMenu(true);
    // Repeated calls add no report: two taps, one opening and one closing make the four entries
    // expected below.
    menu->openMenu(true);
    menu->closeMenu(true, false);
    menu->closeMenu(true, false);
    EXPECT_EQ(owner.tags(), (std::vector<int>{kMain, kMain, kMain, kMain}));
}

TEST_F(KPPopupMenuTest, ImmediateCloseDuringTheFanOutKeepsTheButtonsStacked) {
    KPPopupMenu* menu = addMenu(Point(100, 100));
    menu->openMenu(false);
    // At 0.1 s the buttons are still moving. The immediate close has to stop those moves too, or
    // they would carry the buttons away again; the 0.3 s wait afterwards would reveal that.
    stepSeconds(0.1);
    menu->closeMenu(false, true);
    stepSeconds(0.3);
    for (int tag : {1, 2, 3}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(item(menu, tag)->isVisible());
        EXPECT_THAT(item(menu, tag)->getPosition(), PointNear(Point(100, 100), 1e-3));
    }
}

// Removal from an open menu has two stages: the tag leaves its list and the menu closes at once,
// while the button itself stays until the folding, which takes 0.2 s, is well over.
TEST_F(KPPopupMenuTest, RemoveItemOnAnOpenMenuClosesNotifiesAndRemovesHalfASecondLater) {
    KPPopupMenu* menu = addMenu(Point(100, 100));
    menu->openMenu(false);
    stepSeconds(0.25);
    stage::Node* two = item(menu, 2);
    menu->removeItem(2);
    EXPECT_FALSE(menu->isOpened());
    // The menu was opened without a notice, so this single entry comes from the close that
    // removeItem started.
    EXPECT_EQ(owner.tags(), std::vector<int>{kMain});
    EXPECT_EQ(menu->getHorizontalItemCount(), 1);
    // At 60 frames a second, 27 frames and then 33 in total fall on either side of the half
    // second.
    stepFrames(27);  // 0.45 s
    EXPECT_EQ(item(menu, 2), two);
    stepFrames(6);  // 0.55 s
    EXPECT_EQ(item(menu, 2), nullptr);

    // On a closed menu the button goes at once; an unknown tag changes nothing.
    menu->removeItem(3);
    EXPECT_EQ(item(menu, 3), nullptr);
    EXPECT_EQ(menu->getVerticalItemCount(), 0);
    menu->removeItem(42);
    EXPECT_EQ(menu->getHorizontalItemCount(), 1);

    // The remaining list still fans out without the removed buttons.
    menu->openMenu(false);
    stepSeconds(0.25);
    // Button 1 is back at its usual first place, 100 + 40 + 10 = 150, so the earlier removals have
    // not disturbed the layout.
    EXPECT_THAT(item(menu, 1)->getPosition(), PointNear(Point(150, 100), 1e-3));
}

}  // namespace
