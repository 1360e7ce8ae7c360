/*
 * Drives a Menu by injected touches and checks which item gets selected, shown and activated, and
 * which touches go on to handlers behind the menu. The fixture puts one item on a running scene
 * and a claiming Catcher at priority 0; Clicks lists the activated items, and Catcher's count
 * shows how many touches the menu let through. The last test builds an item from picture files
 * instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDelegate.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/menus/Menu.h"
#include "stage/menus/MenuItemImage.h"
#include "stage/menus/MenuItemSprite.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "support/DirectorFixture.h"

namespace stage {
namespace {

// Records which items were activated.
class Clicks : public Ref {
public:
    void onItem(Ref* sender) { items.push_back(sender); }
    // Takes the item out of the menu from within its own activation, so the menu has to cope with
    // a child vanishing during the call.
    void removeSender(Ref* sender) {
        items.push_back(sender);
        static_cast<Node*>(sender)->removeFromParent();
    }
    std::vector<Ref*> items;
};

// A handler behind the menu that claims everything offered to it.
class Catcher : public TouchDelegate {
public:
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// A bare sized node is enough as a picture here, since the tests look at size and visibility, so
// no texture has to be loaded.
Node* image(float w, float h) {
    Node* node = Node::create();
    node->setContentSize(Size(w, h));
    return node;
}

class MenuTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        scene_ = runEmptyScene();
        normal_ = image(100, 50);
        selected_ = image(100, 50);
        disabled_ = image(100, 50);
        // The item's centre at (200, 300): it covers x 150..250, y 275..325.
        item_ =
            MenuItemSprite::create(normal_, selected_, disabled_, &clicks_, menu_selector(Clicks::onItem));
        item_->setPosition(200, 300);
        menu_ = Menu::create({item_});
        scene_->addChild(menu_);
        // Priority 0 places the catcher behind the menu, so it is offered only what the menu
        // doesn't swallow.
        dispatcher()->addTargetedDelegate(&catcher_, 0, true);
    }
    void TearDown() override {
        // The dispatcher was given a pointer to this member, so it is unregistered while the
        // dispatcher can still be reached.
        dispatcher()->removeDelegate(&catcher_);
        DirectorFixture::TearDown();
    }
    TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    void touch(TouchPhase phase, float x, float y) { dispatcher()->injectTouch(phase, 1, Point(x, y)); }
    void tap(float x, float y) {
        touch(TouchPhase::kBegan, x, y);
        touch(TouchPhase::kEnded, x, y);
    }

    Clicks clicks_;
    Catcher catcher_;
    Scene* scene_ = nullptr;
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
    MenuItemSprite* item_ = nullptr;
    Menu* menu_ = nullptr;
};

// The press at (160, 280) and the release at (240, 320) are near opposite corners of the item, so
// the release need not be near the press, only inside the item.
TEST_F(MenuTest, PressAndReleaseInsideActivatesOnceAndSwallowsTheTouch) {
    touch(TouchPhase::kBegan, 160, 280);
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(selected_->isVisible());
    EXPECT_FALSE(normal_->isVisible());
    EXPECT_TRUE(clicks_.items.empty());  // nothing happens before the release
    touch(TouchPhase::kEnded, 240, 320);
    ASSERT_EQ(clicks_.items.size(), 1u);
    EXPECT_EQ(clicks_.items[0], item_);
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(normal_->isVisible());
    EXPECT_FALSE(selected_->isVisible());
    EXPECT_EQ(catcher_.began, 0);  // the menu swallowed it
}

// x 260 is ten points past the item's right edge at 250. Leaving only deselects: the menu keeps
// the touch and follows it, which is why a return to (210, 310) can select the item again.
TEST_F(MenuTest, LeavingTheItemRestoresItsLookAndReleaseOutsideDoesNothing) {
    touch(TouchPhase::kBegan, 200, 300);
    touch(TouchPhase::kMoved, 260, 300);
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(normal_->isVisible());
    touch(TouchPhase::kEnded, 260, 300);
    EXPECT_TRUE(clicks_.items.empty());

    // Coming back before the release selects and activates it after all.
    touch(TouchPhase::kBegan, 200, 300);
    touch(TouchPhase::kMoved, 400, 400);
    touch(TouchPhase::kMoved, 210, 310);
    EXPECT_TRUE(item_->isSelected());
    touch(TouchPhase::kEnded, 210, 310);
    EXPECT_EQ(clicks_.items.size(), 1u);
}

TEST_F(MenuTest, TouchesTheMenuDoesNotTakeReachTheHandlersBehindIt) {
    struct Case {
        const char* name;
        void (*prepare)(Menu*, MenuItemSprite*);
    };
    const Case cases[] = {
        {"outside every item", [](Menu*, MenuItemSprite*) {}},
        {"item disabled", [](Menu*, MenuItemSprite* item) { item->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItemSprite* item) { item->setVisible(false); }},
        {"menu disabled", [](Menu* menu, MenuItemSprite*) { menu->setEnabled(false); }},
        {"menu hidden", [](Menu* menu, MenuItemSprite*) { menu->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A prepare step from the last round stays in force, so everything is switched back on
        // first and each case differs in one thing only.
        item_->setEnabled(true);
        item_->setVisible(true);
        menu_->setEnabled(true);
        menu_->setVisible(true);
        c.prepare(menu_, item_);
        catcher_.began = 0;
        clicks_.items.clear();
        bool outside = std::string(c.name) == "outside every item";
        // 300 is past the right edge at 250. The other cases tap the item's centre, so only the
        // state that prepare set can make the menu let the touch go.
        tap(outside ? 300.0f : 200.0f, 300);
        EXPECT_TRUE(clicks_.items.empty());
        EXPECT_EQ(catcher_.began, 1);
    }
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImage) {
    item_->setEnabled(false);
    EXPECT_TRUE(disabled_->isVisible());
    EXPECT_FALSE(normal_->isVisible());
    item_->setEnabled(true);
    EXPECT_TRUE(normal_->isVisible());
    EXPECT_FALSE(disabled_->isVisible());
}

// The menu's starting priority lies between -200 and 0: front beats it and swallows the first tap,
// yet the fixture's catcher doesn't. At -300 the menu is asked first, so front's count stays at 1.
TEST_F(MenuTest, HandlerPriorityDecidesAgainstAnotherSwallowingHandler) {
    Catcher front;
    dispatcher()->addTargetedDelegate(&front, -200, true);
    tap(200, 300);
    EXPECT_EQ(front.began, 1);
    EXPECT_TRUE(clicks_.items.empty());
    menu_->setHandlerPriority(-300);
    EXPECT_EQ(dispatcher()->getPriority(menu_), -300);
    tap(200, 300);
    EXPECT_EQ(front.began, 1);
    EXPECT_EQ(clicks_.items.size(), 1u);
    // front is a local, so it must leave the dispatcher before the test returns.
    dispatcher()->removeDelegate(&front);
}

TEST_F(MenuTest, ReplacingTheNormalImageLaterShowsTheNewOneAndKeepsWorking) {
    Node* bigger = image(120, 60);
    item_->setNormalImage(bigger);
    EXPECT_EQ(item_->getNormalImage(), bigger);
    EXPECT_EQ(normal_->getParent(), nullptr);  // the old one left the item
    EXPECT_EQ(item_->getContentSize(), Size(120, 60));
    EXPECT_TRUE(bigger->isVisible());
    tap(259, 329);  // inside only the larger picture: x 140..260, y 270..330
    EXPECT_EQ(clicks_.items.size(), 1u);
}

TEST_F(MenuTest, TopmostItemWinsAndAHandlerMayRemoveTheItemItActivates) {
    MenuItemSprite* top =
        MenuItemSprite::create(image(100, 50), nullptr, &clicks_, menu_selector(Clicks::removeSender));
    top->setPosition(200, 300);
    menu_->addChild(top, 5);
    tap(200, 300);
    ASSERT_EQ(clicks_.items.size(), 1u);
    EXPECT_EQ(clicks_.items[0], top);
    EXPECT_EQ(menu_->getChildrenCount(), 1u);
    tap(200, 300);  // the one below answers now
    ASSERT_EQ(clicks_.items.size(), 2u);
    EXPECT_EQ(clicks_.items[1], item_);
}

TEST_F(MenuTest, LeavingTheStageUnregistersAndForgetsTheHeldItem) {
    touch(TouchPhase::kBegan, 200, 300);
    ASSERT_TRUE(item_->isSelected());
    // Held so that the menu and its item can still be examined after the scene lets go.
    menu_->retain();
    menu_->removeFromParent();
    EXPECT_FALSE(dispatcher()->hasDelegate(menu_));
    EXPECT_FALSE(item_->isSelected());
    touch(TouchPhase::kEnded, 200, 300);
    EXPECT_TRUE(clicks_.items.empty());
    menu_->release();
}

// The item's size follows its normal picture, 64 by 32 and then 8 by 8, which is how the test sees
// that a swap took place. An empty name for the disabled picture gives none, while a normal
// picture that can't be found makes create return null.
TEST_F(MenuTest, ImageItemLoadsItsThreePicturesAndSwapsTheNormalOneLater) {
    FileUtils::getInstance()->setSearchPaths({VARNELLE_TEST_DATA_DIR "/fixtures"});
    MenuItemImage* item = MenuItemImage::create("media/tiny.png", "media/spark.png", "", &clicks_,
                                                menu_selector(Clicks::onItem));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(dynamic_cast<Sprite*>(item->getNormalImage()), nullptr);
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(64, 32));
    item->setNormalImageFile("media/spark.png");
    EXPECT_EQ(item->getContentSize(), Size(8, 8));
    item->setNormalImageFile("media/none.png");  // keeps the picture it has
    EXPECT_EQ(item->getContentSize(), Size(8, 8));
    EXPECT_EQ(MenuItemImage::create("media/none.png", "", &clicks_, menu_selector(Clicks::onItem)), nullptr);
    // Both are shared instances; dropping them keeps cached textures and the search path from
    // reaching later tests.
    TextureCache::destroyInstance();
    FileUtils::destroyInstance();
}

}  // namespace
}  // namespace stage
