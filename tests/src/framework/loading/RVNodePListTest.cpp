// Property-list node descriptions: attributes in order, sub-sprites placed by
// index, rectangles, lazy loading, click handlers and menu items, on a small
// fixture description and on the two dialog descriptions of the content pack.
#include <gtest/gtest.h>

#include <string>

#include "../nodes/RVNodeFixture.h"
#include "framework/loading/RVLayerPList.h"
#include "framework/loading/RVNodePList.h"
#include "framework/loading/RVSpritePList.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/menus/Menu.h"
#include "stage/menus/MenuItemImage.h"
#include "stage/render/Texture2D.h"
#include "stage/services/PropertyList.h"
#include "support/Matchers.h"

namespace {

using rvtest::kASize;
using rvtest::kBSize;
using rvtest::kNoneSize;
using stage::Node;
using stage::Point;
using stage::Size;
using stage::Value;
using stage::ValueMap;
using stage::test::PointNear;
using stage::test::RectNear;

// Both sides must match exactly, while PointNear and RectNear take a tolerance. The empty
// description lets gMock build the failure text from the matcher's name and argument.
MATCHER_P(SizeIs, expected, "") { return arg.width == expected.width && arg.height == expected.height; }

/// Counts menu activations.
class MenuTarget : public stage::Ref {
public:
    void activated(stage::Ref* item) {
        ++count;
        last = item;
    }
    int count = 0;
    // The address is only compared with the expected item, never followed, and no reference is
    // taken on it.
    stage::Ref* last = nullptr;
};

class RVNodePListTest : public rvtest::RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        // The path is added once the base set-up has run, so that bare names such as "node.plist"
        // resolve to the fixture description.
        stage::FileUtils::getInstance()->addSearchPath(VARNELLE_TEST_DATA_DIR "/fixtures/plistnodes");
    }
};

TEST_F(RVNodePListTest, SubSpritesTakeTheirIndexAsTagAndZOrder) {
    RVSpritePList* node = RVSpritePList::create("node.plist", false);
    ASSERT_NE(node, nullptr);
    EXPECT_THAT(node->getContentSize(), SizeIs(kASize));
    EXPECT_THAT(node->getPosition(), PointNear(Point(300, 400), 1e-4f));
    EXPECT_FLOAT_EQ(node->getRotation(), 15);
    EXPECT_EQ(node->getOpacity(), 100);

    // Four keys: "first" at 2, "second" at its key position 1, "third" at 0,
    // "stray" (index 9) skipped, leaving index 3 without a name or node.
    ASSERT_EQ(node->getSubNodeCount(), 4);
    // Indexed by sub-node index, not by the order of the keys in the description. The gap at 3 has
    // an empty name rather than a null one, which tells it apart from an index outside the range.
    const char* expected[] = {"third", "second", "first", ""};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(node->getSubKeyByIndex(i), expected[i]);
        // Tags equal indices, so the lookup by tag must give the same name as the lookup by index,
        // for the gap as well.
        EXPECT_STREQ(node->getSubKeyByTag(i), expected[i]);
        Node* child = node->getSubNodeByIndex(i);
        if (i == 3) {
            EXPECT_EQ(child, nullptr);
            continue;
        }
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getTag(), i);
        EXPECT_EQ(child->getLocalZOrder(), i);
        EXPECT_EQ(node->getSubNodeIndexByKey(expected[i]), i);
        EXPECT_EQ(node->getSubSpriteByKey(expected[i]), child);
        EXPECT_STREQ(node->getSubKeyByNode(child), expected[i]);
    }
    // The gap at index 3 counts as a sub-node index but adds no child, hence 3 here against a
    // sub-node count of 4.
    EXPECT_EQ(node->getChildrenCount(), 3u);
    EXPECT_EQ(node->getSubNodeIndexByKey("First"), -1);  // exact and case-sensitive
    EXPECT_EQ(node->getSubNodeByKey("stray"), nullptr);
    // With four indices the valid range is 0 to 3. One past the end and a negative index both give
    // null, so callers must check before using the name as a string.
    EXPECT_EQ(node->getSubKeyByIndex(4), nullptr);
    EXPECT_EQ(node->getSubKeyByIndex(-1), nullptr);

    RVSprite* first = node->getSubSpriteByKey("first");
    EXPECT_THAT(first->getContentSize(), SizeIs(kASize));
    EXPECT_THAT(first->getPosition(), PointNear(Point(10, 20), 1e-4f));
    EXPECT_FLOAT_EQ(first->getScale(), 1.5f);
    // The attributes are also the saved values.
    EXPECT_THAT(first->getSavedPosition(), PointNear(Point(10, 20), 1e-4f));
    EXPECT_FLOAT_EQ(first->getSavedScale(), 1.5f);
    EXPECT_FLOAT_EQ(first->getSavedRotate(), 30);
    EXPECT_EQ(first->getSavedZOrder(), 2);
    RVSprite* second = node->getSubSpriteByKey("second");
    // A hidden sprite still gets its picture when the description is not read lazily. Lazy reading
    // treats it differently, see LazyDescriptionLoadsVisibleSpritesOnRequest.
    EXPECT_THAT(second->getContentSize(), SizeIs(kBSize));
    EXPECT_FALSE(second->isVisible());
    RVSprite* third = node->getSubSpriteByIndex(0);
    EXPECT_THAT(third->getAnchorPoint(), PointNear(Point(0, 1), 1e-6f));
    EXPECT_EQ(third->getOpacity(), 128);
}

TEST_F(RVNodePListTest, RectanglesAreNamedByIndex) {
    RVLayerPList* layer = RVLayerPList::create("node.plist", false);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getRectsCount(), 2);
    EXPECT_STREQ(layer->getRectKeyByIndex(0), "top");
    EXPECT_STREQ(layer->getRectKeyByIndex(1), "hint");
    EXPECT_EQ(layer->getRectIndexByKey("hint"), 1);
    ASSERT_NE(layer->getRectByKey("hint"), nullptr);
    EXPECT_THAT(*layer->getRectByKey("hint"), RectNear(stage::Rect(40, 40, 100, 60), 1e-4f));
    EXPECT_THAT(*layer->getRectByIndex(0), RectNear(stage::Rect(0, 900, 768, 124), 1e-4f));
    // Two rectangles give indices 0 and 1. An index on either side of that range, or an unknown
    // name, gives null or -1, so the pointer must be checked before it is dereferenced as above.
    EXPECT_EQ(layer->getRectByIndex(2), nullptr);
    EXPECT_EQ(layer->getRectByIndex(-1), nullptr);
    EXPECT_EQ(layer->getRectByKey("none"), nullptr);
    EXPECT_EQ(layer->getRectIndexByKey("none"), -1);
    EXPECT_EQ(layer->getRectKeyByIndex(2), nullptr);
}

TEST_F(RVNodePListTest, AttributesApplyInOrderAndOnlyWhenPresent) {
    struct Case {
        const char* name;
        ValueMap dict;
        Point position;
        Point anchor;
    };
    // Each expected place is position + (new anchor - 0.5) * size * scale. Anchor {0,0} gives 200
    // - 50 = 150 and 100 - 25 = 75; with scale 2 the shift doubles, giving 100 and 50. Anchor
    // {1,1} gives 250 and 125: the shift is counted from the centre even though the dictionary
    // also holds anchorPoint {0,0}, and newAnchorPoint wins as the final anchor. The order in
    // which a case lists its keys does not matter.
    const Case cases[] = {
        // A 100 x 50 node at {200,100} keeps its place as seen with anchor (0.5, 0.5).
        {"newAnchorPoint",
         {{"position", "{200,100}"}, {"newAnchorPoint", "{0,0}"}},
         Point(150, 75),
         Point(0, 0)},
        {"newAnchorPoint after anchorPoint",
         {{"newAnchorPoint", "{1,1}"}, {"anchorPoint", "{0,0}"}, {"position", "{200,100}"}},
         Point(250, 125),
         Point(1, 1)},
        {"newAnchorPoint after scale",
         {{"position", "{200,100}"}, {"newAnchorPoint", "{0,0}"}, {"scale", "2"}},
         Point(100, 50),
         Point(0, 0)},
        {"empty values are ignored", {{"position", ""}, {"anchorPoint", ""}}, Point(7, 8), Point(0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVSprite* node = RVSprite::create();
        // The size has to be set before the attributes are applied, because the shift for
        // newAnchorPoint is a share of it.
        node->setContentSize(Size(100, 50));
        // A start value that no dictionary contains, so the last case can show that an empty
        // position leaves it alone.
        node->setPosition(Point(7, 8));
        RVNodePList::setAttributesFromDict(node, c.dict);
        EXPECT_THAT(node->getPosition(), PointNear(c.position, 1e-4f));
        EXPECT_THAT(node->getAnchorPoint(), PointNear(c.anchor, 1e-6f));
        // The saved position is the one after the anchor shift, not the raw text of the
        // description, and it stays at (7, 8) when the description gives no position.
        EXPECT_THAT(node->getSavedPosition(), PointNear(c.position, 1e-4f));
    }

    // Only "false" hides; true leaves a hidden node hidden.
    Node* hidden = Node::create();
    hidden->setVisible(false);
    RVNodePList::setAttributesFromDict(hidden, {{"visible", "true"}});
    EXPECT_FALSE(hidden->isVisible());
    Node* shown = Node::create();
    RVNodePList::setAttributesFromDict(shown, {{"visible", "false"}, {"contentSize", "{30,40}"}});
    EXPECT_FALSE(shown->isVisible());
    EXPECT_THAT(shown->getContentSize(), SizeIs(Size(30, 40)));
    // Opacity is for sprites only.
    Node* plain = Node::create();
    RVNodePList::setAttributesFromDict(plain, {{"opacity", "10"}});
    EXPECT_EQ(plain->getOpacity(), 255);
}

TEST_F(RVNodePListTest, LazyDescriptionLoadsVisibleSpritesOnRequest) {
    RVSpritePList* node = RVSpritePList::create("node.plist", true);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isSpriteLoaded());
    // kNoneSize is the size a sprite reports while it has no picture. The file name is already
    // known at this stage, so the picture can be loaded later without reading the description
    // again.
    EXPECT_THAT(node->getContentSize(), SizeIs(kNoneSize));
    EXPECT_EQ(node->getSpriteFileName(), "a.png");
    RVSprite* first = node->getSubSpriteByKey("first");
    RVSprite* second = node->getSubSpriteByKey("second");
    RVSprite* third = node->getSubSpriteByKey("third");
    EXPECT_FALSE(first->isSpriteLoaded());
    EXPECT_THAT(first->getContentSize(), SizeIs(kNoneSize));

    // One call covers the node's own picture and those of its visible sub-sprites. The hidden one
    // is passed over and keeps the size of a sprite without a picture.
    node->loadVisibleSpriteTexture(false);
    EXPECT_THAT(node->getContentSize(), SizeIs(kASize));
    EXPECT_THAT(first->getContentSize(), SizeIs(kASize));
    EXPECT_FALSE(second->isSpriteLoaded());  // hidden
    EXPECT_THAT(second->getContentSize(), SizeIs(kNoneSize));
    // The opacity of the description survives the late load; the anchor too.
    EXPECT_EQ(third->getOpacity(), 128);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_THAT(third->getAnchorPoint(), PointNear(Point(0, 1), 1e-6f));
}

// create() does not return null for a description that cannot be found, lazily read or not. A null
// check therefore does not reveal a missing file; the node simply has no sub-nodes, rectangles or
// picture.
TEST_F(RVNodePListTest, MissingDescriptionGivesAnEmptyNode) {
    RVSpritePList* sprite = RVSpritePList::create("absent.plist", false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSubNodeCount(), 0);
    EXPECT_EQ(sprite->getRectsCount(), 0);
    EXPECT_THAT(sprite->getContentSize(), SizeIs(kNoneSize));
    RVLayerPList* layer = RVLayerPList::create("absent.plist", true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(RVNodePListTest, ReadingAgainReplacesTheSubSprites) {
    RVLayerPList* layer = RVLayerPList::create("node.plist", false);
    ASSERT_NE(layer, nullptr);
    // Before the second reading the layer is given two things the description does not create
    // itself: a menu holding the converted "third", and a foreign child. Both must be gone
    // afterwards.
    layer->convertSpriteToMenuItem("third", false, false, nullptr, nullptr, -5);
    Node* extra = Node::create();
    layer->addChild(extra);
    ASSERT_TRUE(layer->initFromPListFile("node.plist", false));
    // Only the three sub-sprites of the description remain, so reading again also drops children
    // that other code added.
    EXPECT_EQ(layer->getChildrenCount(), 3u);
    EXPECT_EQ(layer->getMenu(), nullptr);
    // The lookup gives null for a menu item, so a result here means that "third" is a plain sprite
    // again and the earlier conversion is undone.
    EXPECT_NE(layer->getSubSpriteByKey("third"), nullptr);
    // The layer takes the attributes but not the sprite-only opacity.
    EXPECT_THAT(layer->getPosition(), PointNear(Point(300, 400), 1e-4f));
    EXPECT_EQ(layer->getOpacity(), 255);

    RVSpritePList* sprite = RVSpritePList::create("node.plist", false);
    ASSERT_TRUE(sprite->initFromPListFile("node.plist", false));
    // Had the first set of sub-sprites stayed, there would be 3 + 3 = 6 children.
    EXPECT_EQ(sprite->getChildrenCount(), 3u);
    EXPECT_EQ(sprite->getSubNodeCount(), 4);
}

TEST_F(RVNodePListTest, SetAndAddSubNodeKeepNamesAndIndices) {
    RVSpritePList* node = RVSpritePList::create("node.plist", false);
    ASSERT_NE(node, nullptr);
    RVSprite* replacement = RVSprite::create("b.png");
    // The new node takes over the index of the name, and with it tag and z-order 2. The child
    // count stays at 3 because the old sprite is removed from the parent.
    node->setSubNode("first", replacement);
    EXPECT_EQ(node->getSubNodeByKey("first"), replacement);
    EXPECT_EQ(replacement->getTag(), 2);
    EXPECT_EQ(replacement->getLocalZOrder(), 2);
    EXPECT_EQ(node->getChildrenCount(), 3u);

    Node* added = Node::create();
    node->setSubNode("fresh", added);  // a new name is appended
    // The free index 3 is not reused: new names go behind the last index, so existing indices
    // never shift.
    EXPECT_EQ(node->getSubNodeIndexByKey("fresh"), 4);
    EXPECT_EQ(added->getTag(), 4);
    EXPECT_EQ(node->getSubNodeByIndex(4), added);

    node->setSubNode(0, nullptr);  // removal keeps the name
    EXPECT_EQ(node->getSubNodeByIndex(0), nullptr);
    EXPECT_STREQ(node->getSubKeyByIndex(0), "third");
    node->setSubNode(12, Node::create());  // no such index: nothing
    // Three children, plus "fresh", minus "third", makes 3 again; the node offered for index 12
    // was not added.
    EXPECT_EQ(node->getChildrenCount(), 3u);
}

TEST_F(RVNodePListTest, ClickHandlerAndSelectedLookOnASubSprite) {
    RVSpritePList* node = RVSpritePList::create("node.plist", false);
    ASSERT_NE(node, nullptr);
    // The description puts the node at (300, 400) with rotation 15. Both are cleared before it is
    // shown and tapped.
    node->setPosition(Point(0, 0));
    node->setRotation(0);
    node->setSubSpriteOnClick("first", &recorder, rvtouch_selector(rvtest::Recorder::click), -300,
                              "_selected", nullptr);
    // An unknown name must be ignored. The single click counted at the end also shows that this
    // call attached no second handler to "first".
    node->setSubSpriteOnClick("nobody", &recorder, rvtouch_selector(rvtest::Recorder::click), -300, "",
                              nullptr);
    RVSprite* first = node->getSubSpriteByKey("first");
    EXPECT_TRUE(first->isSwallowTouches());
    EXPECT_EQ(first->getTouchPriority(), -300);
    EXPECT_STREQ(first->getSelectedSuffix(), "_selected");
    scene->addChild(node);
    // The point is given in the sprite's own coordinates and converted, so the tap hits the
    // picture whatever its position, rotation of 30 and scale of 1.5. The node must be in the
    // scene by now for the touch to reach it.
    tap(1, first->convertToWorldSpace(Point(20, 10)));
    EXPECT_EQ(recorder.count("click"), 1);
}

TEST_F(RVNodePListTest, ConvertedSpriteBecomesAMenuItemInItsPlace) {
    RVSpritePList* node = RVSpritePList::create("node.plist", false);
    ASSERT_NE(node, nullptr);
    node->setPosition(Point(0, 0));
    node->setRotation(0);
    scene->addChild(node);
    MenuTarget target;
    RVSprite* sprite = node->getSubSpriteByKey("first");
    // Copied before the conversion, since the name then leads to the menu item and the old sprite
    // pointer is not used again.
    Point place = sprite->getPosition();

    node->convertSpriteToMenuItem("first", true, true, &target, menu_selector(MenuTarget::activated), -200);
    // An unknown name changes nothing: the menu checked below still has the priority -200 of the
    // first call, not -1.
    node->convertSpriteToMenuItem("nobody", true, true, &target, menu_selector(MenuTarget::activated), -1);
    auto* item = dynamic_cast<stage::MenuItemImage*>(node->getSubNodeByKey("first"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(node->getSubSpriteByKey("first"), nullptr);  // the item is not an RVSprite
    EXPECT_EQ(node->getSubNodeIndexByKey("first"), 2);
    EXPECT_STREQ(node->getSubKeyByNode(item), "first");
    EXPECT_EQ(item->getTag(), 2);
    EXPECT_EQ(item->getLocalZOrder(), 2);
    // Place, scale and rotation are taken over from the sprite, so the conversion does not move
    // anything on screen.
    EXPECT_THAT(item->getPosition(), PointNear(place, 1e-4f));
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(item->getRotation(), 30);
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_THAT(item->getSelectedImage()->getContentSize(), SizeIs(rvtest::kASelectedSize));
    ASSERT_NE(item->getDisabledImage(), nullptr);
    EXPECT_THAT(item->getDisabledImage()->getContentSize(), SizeIs(rvtest::kADisabledSize));

    stage::Menu* menu = node->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), node);
    EXPECT_EQ(menu->getHandlerPriority(), -200);
    EXPECT_FALSE(menu->isIgnoreAnchorPointForPosition());
    // The item is a child of the menu, not of the node, yet stays reachable through the node's
    // names and indices.
    EXPECT_EQ(node->getChildrenCount(), 3u);  // two sprites and the menu

    // A second conversion joins the same menu, without selected and disabled pictures.
    node->convertSpriteToMenuItem("third", false, false, &target, menu_selector(MenuTarget::activated), -1);
    auto* thirdItem = dynamic_cast<stage::MenuItemImage*>(node->getSubNodeByIndex(0));
    ASSERT_NE(thirdItem, nullptr);
    EXPECT_EQ(thirdItem->getParent(), menu);
    EXPECT_EQ(thirdItem->getSelectedImage(), nullptr);
    // The first conversion fixes the priority of the shared menu; the -1 passed with the second
    // one has no effect.
    EXPECT_EQ(menu->getHandlerPriority(), -200);

    // The tap goes through the whole path from touch to menu to target, and the target receives
    // the item itself as the sender.
    tap(1, item->convertToWorldSpace(Point(20, 10)));
    EXPECT_EQ(target.count, 1);
    EXPECT_EQ(target.last, item);
}

#ifdef VARNELLE_ASSET_DIR
class RVNodePListPackTest : public rvtest::RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        // This replaces the search paths instead of adding one, so the names below are looked up
        // in the content pack and not in the fixture folder.
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
    }
};

TEST_F(RVNodePListPackTest, InformationDialogDescription) {
    RVSpritePList* dialog = RVSpritePList::create("infoDialog/dialog.plist", false);
    ASSERT_NE(dialog, nullptr);
    // The background picture serves as the reference for the size, so no pixel numbers are
    // repeated here.
    stage::Texture2D* bg = stage::TextureCache::getInstance()->addImage("infoDialog/bg.png");
    ASSERT_NE(bg, nullptr);
    const Size size = dialog->getContentSize();
    EXPECT_THAT(size, SizeIs(bg->getContentSize()));
    // Listed in index order, and each name is also the base name of the button's picture file.
    const char* names[] = {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"};
    ASSERT_EQ(dialog->getSubNodeCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(dialog->getSubKeyByIndex(i), names[i]);
        RVSprite* button = dialog->getSubSpriteByIndex(i);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isSpriteLoaded());
        EXPECT_EQ(button->getSpriteFileName(), std::string("infoDialog/") + names[i] + ".png");
        EXPECT_GT(button->getContentSize().width, kNoneSize.width);
    }
    // The offsets count from the right and top edges. For a background of 600 x 800 the button
    // would sit at (554, 750).
    EXPECT_THAT(dialog->getSubNodeByKey("btnClose")->getPosition(),
                PointNear(Point(size.width - 46, size.height - 50), 1e-3f));
    EXPECT_THAT(dialog->getSubNodeByKey("btnRateForUs")->getPosition(),
                PointNear(Point(size.width / 2, size.height - 450), 1e-3f));
    // A null target and selector are accepted; the sprite still becomes a menu item.
    dialog->convertSpriteToMenuItem("btnLikeUs", true, false, nullptr, nullptr, -1000);
    EXPECT_NE(dynamic_cast<stage::MenuItemImage*>(dialog->getSubNodeByKey("btnLikeUs")), nullptr);
}

TEST_F(RVNodePListPackTest, ParentDialogDescriptionWithItsHintRectangle) {
    RVLayerPList* dialog = RVLayerPList::create("forParent/dialog.plist", true);
    ASSERT_NE(dialog, nullptr);
    ValueMap dict = stage::PropertyList::dictionaryFromFile("forParent/dialog.plist");
    float w = 0, h = 0;
    // The expected size is read from the description itself. A size string has the same "{a,b}"
    // form as a position, so the position parser fills w and h.
    RVUtils::parsePositionString(dict.at("contentSize").asString(), w, h);
    EXPECT_THAT(dialog->getContentSize(), SizeIs(Size(w, h)));
    EXPECT_EQ(dialog->getSubNodeIndexByKey("num"), 0);
    EXPECT_EQ(dialog->getSubNodeIndexByKey("btnClose"), 1);
    EXPECT_EQ(dialog->getSubNodeIndexByKey("bird"), 2);
    RVSprite* bird = dialog->getSubSpriteByKey("bird");
    ASSERT_NE(bird, nullptr);
    // Sub-nodes and their indices exist right after a lazy reading; only the pictures wait for the
    // load request below.
    EXPECT_FALSE(bird->isSpriteLoaded());
    dialog->loadVisibleSpriteTexture(false);
    EXPECT_TRUE(bird->isSpriteLoaded());
    EXPECT_GT(bird->getContentSize().width, kNoneSize.width);
    ASSERT_NE(dialog->getRectByKey("hint"), nullptr);
    // The hint keeps a margin of 40 on both sides, hence the width w - 80: a dialog 768 wide gives
    // 688.
    EXPECT_THAT(*dialog->getRectByKey("hint"), RectNear(stage::Rect(40, 40, w - 80, 60), 1e-3f));
}
#endif

}  // namespace
