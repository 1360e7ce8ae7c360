// The toolbar's shared conventions: the menu key reported to the host at most
// once a second (through the in-process transport), the back key pressing
// button 3103, and the music switch muting music and effects and showing the
// matching picture, for both kinds of button.
#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "panels/KPToolbar.h"
#include "stage/input/KeypadDispatcher.h"
#include "stage/menus/Menu.h"
#include "stage/menus/MenuItemImage.h"
#include "support/LogCapture.h"

using kp::KPToolbar;
using stage::Point;

namespace {

class KPToolbarTest : public paneltest::PanelsFixture {
protected:
    // The base set-up runs first because it installs the clock, transport and audio that the
    // toolbar uses. The time of the last menu key press is static, so without the reset a press in
    // one test could silence the first press of the next.
    void SetUp() override {
        PanelsFixture::SetUp();
        KPToolbar::s_keyMenuClickedTime = 0;
    }
    // The toolbar joins the running scene before it is returned, so the key and touch tests can
    // drive it at once. The owner is a fixture member and so outlives the test body.
    KPToolbar* addToolbar() {
        KPToolbar* toolbar = KPToolbar::create(&owner, menu_selector(paneltest::ItemRecorder::pressed));
        scene->addChild(toolbar);
        return toolbar;
    }
    void pressKey(stage::KeypadKey key) { director()->getKeypadDispatcher()->dispatchKey(key); }

    paneltest::ItemRecorder owner;
};

TEST_F(KPToolbarTest, MenuKeyIsReportedAtMostOnceASecond) {
    addToolbar();
    stage::test::LogCapture log;
    const struct {
        int atMillis;  // since the first press
        int sentSoFar;
    } presses[] = {{0, 1}, {600, 1}, {999, 1}, {1200, 2}, {2199, 2}, {2201, 3}};
    // Every press is placed relative to this one start time, so the offsets in the table are
    // absolute and do not add up from row to row.
    int64_t start = RVUtils::millisecond();
    for (const auto& p : presses) {
        SCOPED_TRACE(p.atMillis);
        // The second counts from the last reported press, not from the last press. Those at 600
        // and 999 are swallowed without moving the mark, so 1200 passes; 2199 is 999 ms after 1200
        // and is swallowed, while 2201 is 1001 ms after it and passes.
        clock_.setMicros((start + p.atMillis) * 1000);
        pressKey(stage::KeypadKey::kMenu);
        EXPECT_EQ(sentCount(KPToolbar::kMenuKeyAction), p.sentSoFar);
    }
    for (const auto& s : sent) EXPECT_EQ(s.second, "");
    EXPECT_TRUE(log.contains("keyMenuClicked: android on menu button click."));
}

TEST_F(KPToolbarTest, BackKeyPressesTheBackButtonOnlyWhenThereIsOne) {
    KPToolbar* toolbar = addToolbar();
    pressKey(stage::KeypadKey::kBack);
    EXPECT_TRUE(owner.items.empty());

    toolbar->addSpriteMenuItem("a.png", 100, 100, KPToolbar::kBackItemTag, 1, "_", "selected", 0, -128);
    pressKey(stage::KeypadKey::kBack);
    // The key press arrives through the same owner callback as a tap would, carrying the button's
    // own tag.
    EXPECT_EQ(owner.tags(), std::vector<int>{KPToolbar::kBackItemTag});
}

TEST_F(KPToolbarTest, ItemsOfBothKindsReachTheOwnerAndAreFoundByTag) {
    KPToolbar* toolbar = addToolbar();
    stage::MenuItemImage* image = toolbar->addMenuItem("a.png", "", 100, 100, 7, 1);
    RVSprite* sprite = toolbar->addSpriteMenuItem("b.png", 300, 100, 8, 1, "_", "selected", 0, -128);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(sprite, nullptr);
    // A picture that cannot be found gives a null result instead of an empty button, so callers
    // have to check before using it.
    EXPECT_EQ(toolbar->addMenuItem("missing.png", "", 0, 0, 9, 1), nullptr);
    EXPECT_EQ(image->getParent(), toolbar->getMenu());
    EXPECT_EQ(toolbar->getItemByTag(7), image);
    EXPECT_EQ(toolbar->getItemByTag(8), sprite);
    EXPECT_EQ(toolbar->getItemByTag(KPToolbar::kMenuTag), toolbar->getMenu());
    EXPECT_EQ(toolbar->getItemByTag(42), nullptr);

    tap(1, Point(100, 100));
    tap(2, Point(300, 100));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(owner.tags(), (std::vector<int>{7, 8}));
}

TEST_F(KPToolbarTest, MusicSwitchMutesMusicAndEffectsAndShowsTheMatchingPicture) {
    struct Case {
        bool spriteButton;
        const char* offFile;  // "" for the default picture
        stage::Size offSize;
    };
    const Case cases[] = {{true, "", paneltest::kMusicOffSize},
                          {true, "custom_off.png", paneltest::kCustomOffSize},
                          {false, "", paneltest::kMusicOffSize}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spriteButton ? "sprite " : "image ") + c.offFile);
        // The mute switches are shared by all rounds, so each starts from sound on; otherwise a
        // failed round would flip the expectations of the next.
        RVUtils::setIsBGMusicMute(false);
        RVUtils::setIsEffectMute(false);
        owner.items.clear();
        KPToolbar* toolbar = KPToolbar::create(&owner, menu_selector(paneltest::ItemRecorder::pressed));
        // The files are set before the button exists and before the toolbar enters the stage. An
        // empty name keeps the default picture, here for the on state in every case.
        toolbar->setMusicButtonFile("", c.offFile);
        stage::Node* button =
            c.spriteButton ? static_cast<stage::Node*>(toolbar->addSpriteMenuItem(
                                 "a.png", 200, 200, KPToolbar::kMusicItemTag, 1, "_", "selected", 0, -128))
                           : toolbar->addMenuItem("a.png", "", 200, 200, KPToolbar::kMusicItemTag, 1);
        ASSERT_NE(button, nullptr);
        scene->addChild(toolbar);  // entering the stage shows the current state
        // A sprite button changes its own size with its picture, while an image item holds the
        // picture in a child node, so the size is read from a different place for each kind.
        auto shownSize = [&] {
            if (c.spriteButton) return button->getContentSize();
            return static_cast<stage::MenuItemImage*>(button)->getNormalImage()->getContentSize();
        };
        EXPECT_EQ(shownSize(), paneltest::kMusicOnSize);

        tap(1, Point(200, 200));
        EXPECT_TRUE(RVUtils::getIsBGMusicMute());
        EXPECT_TRUE(RVUtils::getIsEffectMute());
        EXPECT_TRUE(stage::UserDefault::getInstance()->getIntegerForKey("isBGMusicMute", 0) == 1);
        EXPECT_TRUE(stage::UserDefault::getInstance()->getIntegerForKey("isEffectMute", 0) == 1);
        EXPECT_EQ(shownSize(), c.offSize);
        // The switch is handled by the toolbar, yet the owner still hears of the press.
        EXPECT_EQ(owner.tags(), std::vector<int>{KPToolbar::kMusicItemTag});

        tap(2, Point(200, 200));
        EXPECT_FALSE(RVUtils::getIsBGMusicMute());
        EXPECT_FALSE(RVUtils::getIsEffectMute());
        EXPECT_EQ(shownSize(), paneltest::kMusicOnSize);
        // The next round puts its button on the same spot, so the old toolbar has to go or it
        // would compete for the taps.
        toolbar->removeFromParent();
    }
}

}  // namespace
