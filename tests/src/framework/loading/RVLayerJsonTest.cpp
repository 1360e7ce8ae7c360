// RVLayerJson on small layout files (tests/fixtures/layouts) whose pictures
// are the node fixture's pictures of distinct sizes, so a content size tells
// which picture a node shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../nodes/RVNodeFixture.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVButton.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/text/LabelBMFont.h"
#include "stage/text/LabelTTF.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"
#include "widgets/RVScrollLayer.h"

namespace {

using rvtest::kASize;
using rvtest::kBSize;
using stage::Point;
using stage::Size;
using stage::test::PointNear;

// Layout files come from the test data folder and pictures from the scratch folder, and one search
// path list joins the two.
class RVLayerJsonTest : public rvtest::RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        namespace fs = std::filesystem;
        // The sheet's picture is made here, beside the pictures of the node fixture, while the
        // layouts are read from the fixtures folder.
        fs::path root = fs::path(stage::test::scratchFolder()) / "rvnodes";
        fs::create_directories(root / "layouts");
        writePicture(root / "layouts/sheet.png", Size(32, 16));
        // Both folders are listed, so "layouts/sheet.png" is found under the first and
        // "layouts/placement.json" under the second, although the two names share a folder prefix.
        stage::FileUtils::getInstance()->setSearchPaths(
            {root.string(), std::string(VARNELLE_TEST_DATA_DIR) + "/fixtures"});
    }
    void TearDown() override {
        // The frame cache is shared by the whole process, so frames from a sheet loaded in one
        // test would otherwise still be found by name in the next.
        stage::SpriteFrameCache::destroyInstance();
        RVNodeFixture::TearDown();
    }
    // A position is given in the parent's space, so the parent does the conversion. The node must
    // have a parent, and the result is the place of its anchor point, which is where the touch
    // tests press.
    static stage::Point worldOf(stage::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
};

TEST_F(RVLayerJsonTest, ChildrenArePlacedFromTheParentsAnchorPointAndKeepThatAsSavedValues) {
    RVLayerJson* layer = RVLayerJson::create("layouts/placement.json");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getJsonFileName(), "layouts/placement.json");
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));

    // x 10, y 0 under a 200 x 100 panel anchored at its centre.
    RVSprite* pic = layer->getSubSpriteByKey("pic");
    ASSERT_TRUE(pic);
    EXPECT_THAT(pic->getPosition(), PointNear(Point(110, 50), 1e-4));
    // The saved position already holds the anchor offset: it is (110, 50), not the (10, 0) written
    // in the file.
    EXPECT_THAT(pic->getSavedPosition(), PointNear(Point(110, 50), 1e-4));
    EXPECT_EQ(pic->getContentSize(), kASize);

    // The common options, and the saved values taken from them.
    RVLayer* box = layer->getSubLayerByKey("box");
    ASSERT_TRUE(box);
    // The parent has scale 2 and 0.5, yet the offsets above came from its plain 200 x 100 size.
    // Scale plays no part in placing children.
    EXPECT_EQ(pic->getParent(), box);
    EXPECT_EQ(box->getContentSize(), Size(200, 100));
    EXPECT_EQ(box->getLocalZOrder(), 3);
    EXPECT_EQ(box->getTag(), 7);
    EXPECT_FLOAT_EQ(box->getRotation(), 30);
    EXPECT_FLOAT_EQ(box->getScaleX(), 2);
    EXPECT_FLOAT_EQ(box->getScaleY(), 0.5f);
    EXPECT_THAT(box->getAnchorPoint(), PointNear(Point(0.5f, 0.5f), 1e-6));
    EXPECT_THAT(box->getPosition(), PointNear(Point(300, 400), 1e-4));  // root anchor (0, 0)
    // The saved values have to match what was just applied, so code that goes back to them returns
    // the node to the state the layout gave it.
    EXPECT_EQ(box->getSavedZOrder(), 3);
    EXPECT_FLOAT_EQ(box->getSavedRotate(), 30);
    EXPECT_FLOAT_EQ(box->getSavedScaleX(), 2);
    EXPECT_FLOAT_EQ(box->getSavedScaleY(), 0.5f);
    EXPECT_FALSE(box->isClickEffect());
    EXPECT_TRUE(box->isSwallowTouches());
}

TEST_F(RVLayerJsonTest, VisibleIsTrueOnlyForTheLiteralAndImageOptionsApplyToTheSprite) {
    RVLayerJson* layer = RVLayerJson::create("layouts/placement.json");
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->getSubNodeByKey("hiddenByNumber")->isVisible());  // "visible": 1
    RVSprite* shown = layer->getSubSpriteByKey("shown");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isFlipX());
    EXPECT_FALSE(shown->isFlipY());
    // The file's own width and height win here over the size of the picture.
    EXPECT_EQ(shown->getContentSize(), Size(64, 32));  // "ignoreSize": false
    EXPECT_EQ(shown->getColor(), stage::Color3B(10, 20, 30));
    EXPECT_EQ(shown->getOpacity(), 128);
    // Applied to the sprite directly, not kept as the reload-proof look.
    EXPECT_EQ(shown->getColor2(), stage::Color3B::WHITE);
    EXPECT_EQ(shown->getOpacity2(), 255);
    // Swallowing touches and being clickable are separate flags: a plain picture has the first set
    // without the second.
    EXPECT_FALSE(shown->isClickAble());
    EXPECT_TRUE(shown->isSwallowTouches());
}

TEST_F(RVLayerJsonTest, VerticalListMovesItsChildrenDownUntilTheFirstTopMeetsTheListTop) {
    RVLayerJson* layer = RVLayerJson::create("layouts/placement.json");
    ASSERT_TRUE(layer);
    stage::Node* list = layer->getSubNodeByKey("list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getContentSize(), Size(100, 100));
    // First row at y 120, 20 high, anchored at its centre: its top is 30 above the list's top.
    RVSprite* row1 = layer->getSubSpriteByKey("row1");
    RVSprite* row2 = layer->getSubSpriteByKey("row2");
    ASSERT_TRUE(row1 && row2);
    EXPECT_THAT(row1->getPosition(), PointNear(Point(50, 90), 1e-4));
    // The second row moves by the same 30 as the first, from 60 to 30, so the gap between the rows
    // stays as it was. The x values do not change.
    EXPECT_THAT(row2->getPosition(), PointNear(Point(50, 30), 1e-4));
    // The saved position holds the shifted place, so returning to it does not put the row back at
    // its height in the file.
    EXPECT_THAT(row2->getSavedPosition(), PointNear(Point(50, 30), 1e-4));

    // List views scroll freely along their direction, page views turn pages; both take their children as
    // items.
    RVScrollLayer* vertical = layer->getSubScrollLayerByKey("list");
    ASSERT_TRUE(vertical);
    EXPECT_FALSE(vertical->isHScrollbox());
    EXPECT_FALSE(vertical->isPaged());
    EXPECT_FALSE(vertical->isClipAreaEnabled());
    EXPECT_EQ(vertical->getItemCount(), 2);
    RVScrollLayer* pages = layer->getSubScrollLayerByKey("pages");
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->isHScrollbox());
    EXPECT_TRUE(pages->isPaged());
    EXPECT_TRUE(pages->isClipAreaEnabled());
    EXPECT_EQ(pages->getItemCount(), 2);
    // "box" is registered, but a plain panel is no scroll layer, so the typed lookup gives null.
    EXPECT_EQ(layer->getSubScrollLayerByKey("box"), nullptr);
}

TEST_F(RVLayerJsonTest, RegistrationIsPreOrderAndTheFirstOfADuplicateNameWins) {
    // The capture starts before the load because the line about the skeleton is written while the
    // tree is built.
    stage::test::LogCapture log;
    RVLayerJson* layer = RVLayerJson::create("layouts/names.json");
    ASSERT_TRUE(layer);
    EXPECT_TRUE(log.contains("widget spine: skeleton s.json cannot be read"));
    // "TextField", a lowercase "panel" and the skeleton view (whose files are missing) are skipped
    // with their children.
    ASSERT_EQ(layer->getSubNodeCount(), 4);
    const char* expected[] = {"dup", "dup", "dup", "after"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(layer->getSubKeyByIndex(i), expected[i]) << i;
    // One past the last index and a negative index both give null, so callers can walk the entries
    // until null comes back.
    EXPECT_EQ(layer->getSubKeyByIndex(4), nullptr);
    EXPECT_EQ(layer->getSubNodeByIndex(-1), nullptr);
    EXPECT_EQ(layer->getSubNodeByIndex(4), nullptr);

    // The panel comes before its own child of the same name, and both before the later sibling.
    EXPECT_EQ(layer->getSubNodeIndexByKey("dup"), 0);
    EXPECT_TRUE(layer->getSubLayerByKey("dup"));
    EXPECT_EQ(layer->getSubSpriteByKey("dup"), nullptr);  // typed lookups check the class
    // The later nodes named "dup" cannot be reached by name, only by index. The content size shows
    // that this one is the sibling with the second picture.
    stage::Node* sibling = layer->getSubNodeByIndex(2);
    EXPECT_EQ(sibling->getContentSize(), kBSize);
    EXPECT_STREQ(layer->getSubKeyByNode(sibling), "dup");
    // The layer does not register itself, so asking it for its own key gives null.
    EXPECT_EQ(layer->getSubKeyByNode(layer), nullptr);

    for (const char* skipped : {"ghost", "ghostChild", "lowercase", "spine", "spineChild", "missing", ""}) {
        EXPECT_EQ(layer->getSubNodeIndexByKey(skipped), -1) << skipped;
    }
    // A null name is accepted and simply not found, like the empty name in the list above.
    EXPECT_EQ(layer->getSubNodeIndexByKey(nullptr), -1);
    EXPECT_EQ(layer->getSubNodeIndexByKey("DUP"), -1);  // exact match
    // Four entries but three direct children: the second "dup" sits inside the panel, not on the
    // layer.
    EXPECT_EQ(layer->getChildrenCount(), 3u);
}

TEST_F(RVLayerJsonTest, ButtonWithPressedPictureShowsItWhenHeldAndNoTint) {
    RVLayerJson* layer = RVLayerJson::create("layouts/buttons.json");
    ASSERT_TRUE(layer);
    // The layer has to be in the scene before the touches below, which are sent to points on the
    // screen and not to the button.
    scene->addChild(layer);
    RVButton* button = layer->getSubButtonByKey("withPressed");
    ASSERT_TRUE(button);
    EXPECT_EQ(layer->getSubSpriteByKey("withPressed"), button);  // a button is a sprite too
    EXPECT_TRUE(button->isClickAble());
    // These are the names taken from the layout. Only the normal and pressed pictures are seen on
    // screen in this test.
    EXPECT_EQ(button->getNormalFileName(), "a.png");
    EXPECT_EQ(button->getDisabledFileName(), "a_disabled.png");
    ASSERT_TRUE(button->getTitleControl());
    EXPECT_EQ(button->getTitleControl()->getString(), "Go");
    EXPECT_EQ(button->getTitleControl()->getColor(), stage::Color3B(1, 2, 3));
    EXPECT_FLOAT_EQ(button->getTitleControl()->getFontSize(), 30);

    begin(1, Point(100, 100));
    // The size changes from that of a.png to that of b.png, which shows that the pressed picture
    // is up. White and full opacity show that no tint is laid over it.
    EXPECT_EQ(button->getContentSize(), kBSize);
    EXPECT_EQ(button->getColor(), stage::Color3B::WHITE);
    EXPECT_EQ(button->getOpacity(), 255);
    end(1, Point(100, 100));
    // Letting go brings the normal picture back.
    EXPECT_EQ(button->getContentSize(), kASize);
}

TEST_F(RVLayerJsonTest, ButtonWithoutPressedPictureIsTintedGreyWhileHeld) {
    RVLayerJson* layer = RVLayerJson::create("layouts/buttons.json");
    ASSERT_TRUE(layer);
    scene->addChild(layer);
    RVButton* button = layer->getSubButtonByKey("plain");
    ASSERT_TRUE(button);
    // A button without title options gets no title label, so callers must expect null here.
    EXPECT_EQ(button->getTitleControl(), nullptr);
    begin(1, Point(300, 100));
    // With no second picture to show, the held state is a grey of 166 at opacity 200 on the same
    // picture, and the release has to restore both values.
    EXPECT_EQ(button->getColor(), stage::Color3B(166, 166, 166));
    EXPECT_EQ(button->getOpacity(), 200);
    EXPECT_EQ(button->getContentSize(), kASize);
    end(1, Point(300, 100));
    EXPECT_EQ(button->getColor(), stage::Color3B::WHITE);
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(RVLayerJsonTest, LabelsTakeTheirTextBoxAlignmentAndFont) {
    stage::test::LogCapture log;
    RVLayerJson* layer = RVLayerJson::create("layouts/buttons.json");
    ASSERT_TRUE(layer);
    stage::LabelTTF* caption = layer->getSubLabelByKey("caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getString(), "Hello");
    // The box is set because both sides are given; "oddAlign" below shows the case with just one.
    EXPECT_EQ(caption->getDimensions(), Size(120, 40));
    EXPECT_EQ(caption->getHorizontalAlignment(), stage::TextHAlignment::kRight);
    EXPECT_EQ(caption->getVerticalAlignment(), stage::TextVAlignment::kTop);
    EXPECT_FLOAT_EQ(caption->getFontSize(), 18);
    EXPECT_EQ(caption->getColor(), stage::Color3B(200, 100, 50));

    // Only one of the two box sides given: no box. An alignment past 2 is centred, with a log line.
    stage::LabelTTF* odd = layer->getSubLabelByKey("oddAlign");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->getDimensions(), Size(0, 0));
    EXPECT_EQ(odd->getHorizontalAlignment(), stage::TextHAlignment::kCenter);
    EXPECT_TRUE(log.contains("oddAlign"));

    stage::LabelBMFont* score = layer->getSubLabelBMFontByKey("score");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->getString(), "AV");
    // One quad for each of the two letters, so the font's glyphs were really found.
    EXPECT_EQ(score->getQuads().size(), 2u);
    stage::LabelBMFont* noText = layer->getSubLabelBMFontByKey("noText");
    // A bitmap label without text is still made, with an empty string and a log line. This differs
    // from a missing font, which leaves no node at all.
    ASSERT_TRUE(noText);
    EXPECT_EQ(noText->getString(), "");
    EXPECT_TRUE(log.contains("noText"));
    // A font that cannot be read skips the widget.
    EXPECT_EQ(layer->getSubNodeIndexByKey("noFont"), -1);
    EXPECT_TRUE(log.contains("noFont"));
    // The name is registered, but a bitmap font label is not returned by the lookup for the other
    // label class.
    EXPECT_EQ(layer->getSubLabelByKey("score"), nullptr);
}

TEST_F(RVLayerJsonTest, SheetsLoadOnlyWhenBothListsHaveTheSameLength) {
    RVLayerJson* framed = RVLayerJson::create("layouts/sheets.json");
    ASSERT_TRUE(framed);
    EXPECT_TRUE(framed->isTexturesLoaded());
    RVSprite* star = framed->getSubSpriteByKey("framed");
    ASSERT_TRUE(star);
    // The size is that of one frame, 12 x 10. Had the whole sheet been used as the picture, it
    // would be 32 x 16.
    EXPECT_TRUE(star->isFromSpriteFrame());
    EXPECT_EQ(star->getContentSize(), Size(12, 10));

    // The capture starts after the first layout has loaded, so the line found below can only come
    // from the second.
    stage::test::LogCapture log;
    RVLayerJson* files = RVLayerJson::create("layouts/sheets_mismatch.json");
    ASSERT_TRUE(files);
    EXPECT_FALSE(files->isTexturesLoaded());
    RVSprite* file = files->getSubSpriteByKey("file");
    ASSERT_TRUE(file);
    // When the lists differ in length no sheet is loaded, and the sprite falls back to the picture
    // file of its own name, seen here by the size of b.png.
    EXPECT_FALSE(file->isFromSpriteFrame());
    EXPECT_EQ(file->getContentSize(), kBSize);
    EXPECT_TRUE(log.contains("layouts/sheets_mismatch.json"));
}

TEST_F(RVLayerJsonTest, UnreadableFilesGiveAnEmptyLayerAndALogLineNamingTheFile) {
    // One file is absent, one cannot be parsed, and one is a sheet description instead of a
    // layout.
    for (const char* file : {"layouts/absent.json", "layouts/broken.json", "layouts/sheet.plist"}) {
        SCOPED_TRACE(file);
        // A fresh capture for each file keeps the message of an earlier one from satisfying the
        // check.
        stage::test::LogCapture log;
        RVLayerJson* layer = RVLayerJson::create(file);
        // A failed read does not give null. Callers that need to know have to look at the node
        // count or at the nodes they expect.
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getSubNodeCount(), 0);
        EXPECT_EQ(layer->getChildrenCount(), 0u);
        EXPECT_TRUE(log.contains(file));
    }
}

TEST_F(RVLayerJsonTest, OddWidgetsAreEmptyOrSkippedWithALogLineAndTheRestLoads) {
    stage::test::LogCapture log;
    RVLayerJson* layer = RVLayerJson::create("layouts/odd.json");
    ASSERT_TRUE(layer);
    // Options without a classname: an empty sprite with the common options.
    RVSprite* noClass = layer->getSubSpriteByKey("noClass");
    ASSERT_TRUE(noClass);
    // Without a class in the options no picture is taken, but the position is still applied.
    EXPECT_EQ(noClass->getSpriteFileName(), "");
    EXPECT_THAT(noClass->getPosition(), PointNear(Point(55, 50), 1e-4));
    EXPECT_TRUE(log.contains("noClass"));
    // A panel whose options describe a picture stays an empty layer.
    EXPECT_TRUE(layer->getSubLayerByKey("mismatch"));
    EXPECT_TRUE(log.contains("mismatch"));
    // A scroll container whose options name a panel has no node to make.
    EXPECT_EQ(layer->getSubNodeIndexByKey("madeFromOptions"), -1);
    EXPECT_TRUE(log.contains("madeFromOptions"));
    // A missing picture leaves the sprite without one; options that are no object give an unnamed node.
    EXPECT_TRUE(layer->getSubSpriteByKey("missingPicture"));
    EXPECT_TRUE(log.contains("nothere.png"));
    // A node without a name is registered under the empty string and takes an index like the
    // others, so an empty name can be found here, unlike in names.json.
    EXPECT_EQ(layer->getSubNodeIndexByKey(""), 3);
    EXPECT_TRUE(layer->getSubSpriteByKey("last"));
}

TEST_F(RVLayerJsonTest, RemovingTheThirdOfFiveShiftsTheLaterIndicesDown) {
    RVLayerJson* layer = RVLayerJson::create("layouts/five.json");
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->getSubNodeCount(), 5);
    // The pointer is taken before the removal to show that the node itself stays and only its
    // index moves, from 3 to 2. Indices must not be kept across a removal; names and nodes can be.
    stage::Node* fourth = layer->getSubNodeByKey("four");
    layer->removeSubNode("three", true);
    // The removal takes the node out of both the registration and the tree, so both counts drop to
    // 4.
    EXPECT_EQ(layer->getSubNodeCount(), 4);
    EXPECT_EQ(layer->getChildrenCount(), 4u);
    EXPECT_EQ(layer->getSubNodeIndexByKey("three"), -1);
    EXPECT_EQ(layer->getSubNodeByIndex(2), fourth);
    EXPECT_STREQ(layer->getSubKeyByIndex(2), "four");
    layer->removeSubNode("three", true);  // already gone: nothing
    EXPECT_EQ(layer->getSubNodeCount(), 4);
}

TEST_F(RVLayerJsonTest, ReplacingTakesThePlaceOrderAndTagOfTheOldNode) {
    RVLayerJson* layer = RVLayerJson::create("layouts/five.json");
    ASSERT_TRUE(layer);
    // The reference keeps the old node alive after the layer lets go of it, so that its parent can
    // still be read below.
    stage::RefPtr<stage::Node> old(layer->getSubNodeByKey("three"));
    RVSprite* replacement = RVSprite::create("b.png");
    layer->replaceSubNode("three", replacement, true);
    EXPECT_EQ(layer->getSubNodeByKey("three"), replacement);
    // The new node takes over the entry in place, so the indices of later nodes do not shift.
    EXPECT_EQ(layer->getSubNodeIndexByKey("three"), 2);
    EXPECT_EQ(replacement->getParent(), layer);
    EXPECT_EQ(old->getParent(), nullptr);
    // Order, tag and transform are those of the old node; a sprite fresh from create has not been
    // given any of them.
    EXPECT_EQ(replacement->getLocalZOrder(), 4);
    EXPECT_EQ(replacement->getTag(), 9);
    EXPECT_THAT(replacement->getPosition(), PointNear(Point(30, 30), 1e-4));
    EXPECT_FLOAT_EQ(replacement->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(replacement->getRotation(), 45);

    // Without copyTransform the new node keeps its own transform.
    RVSprite* second = RVSprite::create("a.png");
    // A position unlike the old one, so a transform copied by mistake would show.
    second->setPosition(Point(1, 2));
    layer->replaceSubNode("three", second, false);
    EXPECT_THAT(second->getPosition(), PointNear(Point(1, 2), 1e-4));
    // Draw order still carries over; the flag governs only the transform.
    EXPECT_EQ(second->getLocalZOrder(), 4);
    // Unknown names, and the node already registered there, change nothing.
    layer->replaceSubNode("nobody", RVSprite::create("a.png"), true);
    // A replace that took the old node out first would lose `second` here, since old and new are
    // the same node. The counts below show that it stays, and that the sprite offered for "nobody"
    // was not added.
    layer->replaceSubNode("three", second, true);
    EXPECT_EQ(layer->getChildrenCount(), 5u);
    EXPECT_EQ(layer->getSubNodeCount(), 5);
}

TEST_F(RVLayerJsonTest, ANodeRemovedByOtherMeansStaysSafeToReachThroughItsEntry) {
    // The layer is in no scene, so without this reference the drain below would free it along with
    // the sprites under test.
    stage::RefPtr<RVLayerJson> layer(RVLayerJson::create("layouts/five.json"));
    ASSERT_TRUE(layer);
    // The node leaves the tree behind the layer's back, so its entry stays. After the drain it is
    // the registration that keeps the sprite alive.
    layer->getSubNodeByKey("one")->removeFromParentAndCleanup(true);
    stage::AutoreleasePool::getInstance()->drain();
    stage::Node* stale = layer->getSubNodeByKey("one");
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->getParent(), nullptr);
    EXPECT_EQ(stale->getContentSize(), kASize);  // still a live sprite
    // Removing the entry has to work for a node that no longer has a parent.
    layer->removeSubNode("one", true);
    EXPECT_EQ(layer->getSubNodeCount(), 4);
}

TEST_F(RVLayerJsonTest, AddedRegistrationsAreFoundButNotAddedToTheTree) {
    // A layer made without a file starts empty, so the count at the end reflects only the calls
    // below.
    RVLayerJson* layer = RVLayerJson::create();
    ASSERT_TRUE(layer);
    RVSprite* extra = RVSprite::create("a.png");
    layer->addSubNode("extra", extra);
    EXPECT_EQ(layer->getSubSpriteByKey("extra"), extra);
    // Registering only makes the node findable. The caller still has to add it to a parent if it
    // should be drawn.
    EXPECT_EQ(extra->getParent(), nullptr);
    // A null name or a null node is ignored, so the count stays at 1.
    layer->addSubNode(nullptr, extra);
    layer->addSubNode("null", nullptr);
    EXPECT_EQ(layer->getSubNodeCount(), 1);
}

TEST_F(RVLayerJsonTest, SetSubNodeOnClickWiresTheHandlerLookAndTouchFlags) {
    RVLayerJson* layer = RVLayerJson::create("layouts/five.json");
    ASSERT_TRUE(layer);
    // The number after the selector switches the pressed look on or off, the next is the touch
    // priority, and the last tells whether touches are swallowed. "two" and "four" get opposite
    // settings, so mixed-up arguments would show.
    layer->setSubNodeOnClick("two", &recorder, rvtouch_selector(rvtest::Recorder::click), 1, -50, false);
    layer->setSubNodeOnClick("four", &recorder, rvtouch_selector(rvtest::Recorder::click), 0, -60, true);
    // An unknown name is ignored without harm to the other two.
    layer->setSubNodeOnClick("nobody", &recorder, rvtouch_selector(rvtest::Recorder::click), 1, 0, true);
    RVSprite* two = layer->getSubSpriteByKey("two");
    RVSprite* four = layer->getSubSpriteByKey("four");
    EXPECT_EQ(two->getTouchPriority(), -50);
    EXPECT_FALSE(two->isSwallowTouches());
    EXPECT_TRUE(two->isColorEffect());
    EXPECT_EQ(four->getTouchPriority(), -60);
    EXPECT_TRUE(four->isSwallowTouches());
    EXPECT_FALSE(four->isColorEffect());

    // The handlers are set before the layer joins the scene, so the test also shows that priority
    // and flags set early still hold when touches arrive.
    scene->addChild(layer);
    begin(1, worldOf(two));
    EXPECT_EQ(two->getOpacity(), 180);  // the usual pressed look
    end(1, worldOf(two));
    tap(2, worldOf(four));
    // One click comes from the begin and end pair and one from the tap. "four" has no pressed look
    // and still reports its click.
    EXPECT_EQ(recorder.count("click"), 2);
}

TEST_F(RVLayerJsonTest, AnimationsResolveRegisteredNamesAfterTheTree) {
    RVLayerJson* layer = RVLayerJson::create("layouts/five.json");
    ASSERT_TRUE(layer);
    // The unregistered node's track (5 s) is left out; the other ends at 1 s.
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("wiggle"), 1.0f);
    EXPECT_FALSE(layer->isAnimationLoop("wiggle"));
    // An unknown animation has duration 0, so callers cannot tell it from an empty one by this
    // value.
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("none"), 0.0f);
    scene->addChild(layer);
    layer->playAnimation("wiggle", false);
    EXPECT_TRUE(layer->isAnimationPlaying("wiggle"));
    // The 90 frames run past the end of the 1 s animation, so it has stopped by itself.
    stepFrames(90);
    EXPECT_FALSE(layer->isAnimationPlaying("wiggle"));
    // The node stays where its last key put it and does not jump back to its place in the layout.
    EXPECT_THAT(layer->getSubNodeByKey("two")->getPosition(), PointNear(Point(80, 20), 1e-3));
}

TEST_F(RVLayerJsonTest, LoadingAgainRebuildsTheTreeFromScratch) {
    RVLayerJson* layer = RVLayerJson::create("layouts/five.json");
    ASSERT_TRUE(layer);
    // This loads a second file into a layer that already holds five nodes, which must all go
    // first.
    ASSERT_TRUE(layer->initFromJsonFile("layouts/names.json"));
    EXPECT_EQ(layer->getJsonFileName(), "layouts/names.json");
    EXPECT_EQ(layer->getSubNodeCount(), 4);
    // The counts match those of names.json loaded into a new layer, so nothing of the first tree
    // is left among the children or the entries.
    EXPECT_EQ(layer->getChildrenCount(), 3u);
    EXPECT_EQ(layer->getSubNodeIndexByKey("one"), -1);
}

}  // namespace
