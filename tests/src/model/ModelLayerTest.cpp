// The model layer on the real layouts and configuration: its nail records,
// operating sprites, choosing items under the mutex and coexist rules, each
// makeup mode, and the tapped-in content of click-content categories.
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "src/model/ModelFixture.h"
#include "stage/particles/ParticleSystem.h"

namespace modeltest {
namespace {

using ModelLayerTest = ModelFixture;

// Compares each nail's own flag with the wanted one and stops at the first that differs. When some
// nails are shown and others hidden, both allContentVisible(model, true) and
// allContentVisible(model, false) are false, so the tests pass the expected state instead of
// negating the result. An empty list of nails gives true for either value.
bool allContentVisible(ModelLayer* model, bool visible) {
    for (SharedLayerInfo* info : model->getSharedLayers())
        if (info->contentLayer->isVisible() != visible) return false;
    return true;
}

// Looks at the state the fixture leaves before any touch or choice. The delegate has already heard
// of the hand page once by then, which is why its list holds exactly one entry.
TEST_F(ModelLayerTest, BuildsFiveNailsWithTheirContentFromThePlaceholders) {
    // An assertion rather than an expectation: the code below reaches for nails by number, which
    // would make no sense with fewer records.
    ASSERT_EQ(model->getSharedLayers().size(), 5u);
    EXPECT_EQ(model->getPage(), kPageHand);
    EXPECT_EQ(delegate.pages, std::vector<_PageType>{kPageHand});
    EXPECT_EQ(model->getHandLayout()->getSubNodeByKey("shared_layer#1"), nullptr) << "placeholders replaced";
    EXPECT_EQ(model->getFingerLayout()->getSubNodeByKey("shared_layer"), nullptr);
    for (SharedLayerInfo* info : model->getSharedLayers()) {
        EXPECT_EQ(info->contentLayer->getParent(), info->handParent);
        ASSERT_NE(info->canvas, nullptr);
        // Compares pointers, so the canvases must share the same array object and not just equal
        // settings. A stroke on one nail therefore counts in the history seen by the others.
        EXPECT_EQ(info->canvas->getUndoArray(), ModelLayer::getUndoTexturePool()) << "one shared history";
        EXPECT_EQ(info->canvas->getUndoLimit(), ModelLayer::kUndoDepth);
        EXPECT_FALSE(info->canvas->isVisible());
        EXPECT_NE(info->canvasTexture, nullptr);
        EXPECT_NE(info->geometryLayer, nullptr) << "one sticker layer for the three sticker categories";
        EXPECT_NE(info->flowerLayer, nullptr);
        EXPECT_EQ(info->categorySprites.size(), 1u) << "nail_wrap";
        EXPECT_NE(info->categorySprites.at("nail_wrap"), nullptr);
    }
    // The sticker layer takes its template's place.
    CategoryInfo* diamond = model->getCategoryInfo("diamond");
    // Nails are numbered from 1 here, as in openNail, so this is the first nail and not the
    // second.
    EXPECT_EQ(model->getSharedLayer(1)->geometryLayer->getPosition(), diamond->getPosition());
    EXPECT_EQ(diamond->getZorder(), 70);
    ASSERT_NE(model->getPaintParticle(), nullptr);
    EXPECT_FALSE(model->getPaintParticle()->isVisible());
    EXPECT_EQ(model->getPaintParticle()->getLocalZOrder(), 8000);
}

// The number of sprites depends on where a category lives. A nail wrap has one sprite per nail, so
// the hand page gives 5 and the finger page 1, for the open nail. Rings sit on the hand layout and
// give 5 on both pages. Painting categories and unknown names give an empty list, not an error.
TEST_F(ModelLayerTest, OperatingSpritesByLayerTypeAndPage) {
    struct Case {
        const char* category;
        size_t onHand;
        size_t onFinger;
    } cases[] = {
        {"nail_wrap", 5, 1},   {"rings", 5, 5},      {"bracelet", 1, 1},
        {"finger_nail", 1, 1}, {"pure_color", 0, 0}, {"unknown", 0, 0},
    };
    std::vector<size_t> onFinger;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(model->getCategoryOperatingSprites(c.category).size(), c.onHand);
    }
    // The same table is checked again after the page turns, because the lookup answers for the
    // page that is current at the time of the call.
    openNail(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(model->getCategoryOperatingSprites(c.category).size(), c.onFinger);
    }
    // Nail 4 is opened and not nail 1, so a lookup that simply took the first record would be
    // noticed.
    EXPECT_EQ(model->getCategoryOperatingSprites("nail_wrap").at(0),
              model->getSharedLayer(4)->categorySprites.at("nail_wrap"));
    // The list follows the numbers in the keys: index 1 holds "rings#2", one less than the key's
    // number because keys start at 1.
    EXPECT_EQ(model->getCategoryOperatingSprites("rings").at(1),
              model->getHandLayout()->getSubSpriteByKey("rings#2"));

    // A sprite named exactly after the category wins over numbered ones.
    RVSprite* exact = RVSprite::create();
    // Adds a sixth sprite whose key has no "#" part. The result drops from five sprites to this
    // single one, so the exact name replaces the numbered set and is not appended to it.
    model->getHandLayout()->addSubNode("rings", exact);
    stage::Vector<RVSprite*> rings = model->getCategoryOperatingSprites("rings");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings.at(0), exact);
}

TEST_F(ModelLayerTest, MutexRulesHideAndTheNoneItemOfACancelAbleCategoryShows) {
    // Fetches the sprites anew on each call, so it judges the current page. As with the helper
    // above, a mix of shown and hidden sprites fails for both values.
    auto handNailsVisible = [&](bool visible) {
        for (RVSprite* s : model->getCategoryOperatingSprites("hand_nail"))
            if (s->isVisible() != visible) return false;
        return true;
    };
    // Starts from visible nails. One choice has three effects: it hides the content layers, hides
    // the "hand_nail" sprites and gives the suit sprites the picture from the theme's folder.
    choose("nail_suit", "003.png", "wedding");
    EXPECT_TRUE(allContentVisible(model, false)) << "\"finger_nail\" stands for the five content layers";
    EXPECT_TRUE(handNailsVisible(false));
    EXPECT_EQ(model->getHandLayout()->getSubSpriteByKey("nail_suit#2")->getSpriteFileName(),
              "game/kits/nail_suit/wedding/003.png");
    EXPECT_EQ(delegate.switched.back(), "nail_suit");

    // In a cancel-able category, item 001 means "nothing worn", so what item 003 hid comes back.
    choose("nail_suit", "001.png", "wedding");
    EXPECT_TRUE(allContentVisible(model, true));
    EXPECT_TRUE(handNailsVisible(true));

    // Not cancel-able: item 001 is an item like any other.
    model->getCategoryInfo("nail_suit")->setCancelAble(false);
    // The nails are visible at this point, so it must be this very call that hides them. The item
    // is the same as before and only the flag has changed.
    choose("nail_suit", "001.png", "wedding");
    EXPECT_TRUE(allContentVisible(model, false));

    // Any item of a shared-layer category brings the nails back.
    choose("nail_wrap", "002.png");
    // The nails were left hidden by the step before, which makes this a real change from hidden to
    // shown.
    EXPECT_TRUE(allContentVisible(model, true));
}

TEST_F(ModelLayerTest, CoexistingCategoriesFollowAndFallBackToCommon) {
    // Only "hand_skin" is chosen, yet "finger_skin" changes with it. The theme "princess" leaves
    // no trace in either path: the fallback gives "game/kits/hand_skin/003.png" with no theme
    // folder in between.
    choose("hand_skin", "003.png", "princess");  // both categories have only "common"
    EXPECT_EQ(model->getHandLayout()->getSubSpriteByKey("hand_skin")->getSpriteFileName(),
              "game/kits/hand_skin/003.png");
    EXPECT_EQ(model->getFingerLayout()->getSubSpriteByKey("finger_skin")->getSpriteFileName(),
              "game/kits/hand_skin/finger/003.png");
    // The text is a C string, so the std::string on the other side makes this compare characters
    // and not addresses.
    EXPECT_EQ(model->getCategoryInfo("finger_skin")->spriteFileText(),
              std::string("game/kits/hand_skin/finger/003.png"));

    // A follower with neither the theme nor "common" is skipped.
    stage::Vector<ThemeInfo*> none;
    // Takes away all themes of the follower, including the one used as fallback. The next choice
    // then changes the hand to 002 while the finger keeps 003 from the earlier choice, so a
    // skipped follower keeps its old picture and does not stop the chosen category.
    model->getCategoryInfo("finger_skin")->setThemes(none);
    choose("hand_skin", "002.png", "princess");
    EXPECT_EQ(model->getFingerLayout()->getSubSpriteByKey("finger_skin")->getSpriteFileName(),
              "game/kits/hand_skin/finger/003.png");
    EXPECT_EQ(model->getHandLayout()->getSubSpriteByKey("hand_skin")->getSpriteFileName(),
              "game/kits/hand_skin/002.png");
}

TEST_F(ModelLayerTest, ItemPathsComeFromTheThemeFolderAndBgNoneFromTheCurrentTheme) {
    // The rows cover four ways to build a path. An ordinary item uses the theme passed in. Item
    // 001 of "bg" ignores "festival" and uses "live". The bracelet has no "stage" folder, so its
    // path names no theme. A painting category adds a "pen" folder after the theme.
    struct Case {
        const char* category;
        const char* theme;
        const char* item;
        const char* path;
    } cases[] = {
        {"bg", "festival", "002.png", "game/kits/bg/festival/002.png"},
        {"bg", "festival", "001.png", "game/kits/bg/live/001.png"},  // the current theme is "live"
        {"bracelet", "stage", "004.png", "game/kits/bracelet/004.png"},
        {"pure_color", "wedding", "007.png", "game/kits/pure_color/wedding/pen/007.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.item);
        model->switchItem(c.category, c.theme, c.item);
        EXPECT_STREQ(model->getCategoryInfo(c.category)->spriteFileText(), c.path);
    }
    // A bad call changes nothing.
    model->switchItem("bracelet", nullptr, "002.png");
    model->switchItem("nothing", "live", "002.png");
    // The bracelet still has the path from the third row of the table, so neither the null theme
    // nor the unknown category left a mark.
    EXPECT_STREQ(model->getCategoryInfo("bracelet")->spriteFileText(), "game/kits/bracelet/004.png");
    EXPECT_FALSE(model->getOwnDesign()) << "only the finger page marks the player's own design";
}

TEST_F(ModelLayerTest, TheBraceletSparklesBesideTheWristByHand) {
    stage::ParticleSystem* sparkle = model->getDressParticle();
    ASSERT_NE(sparkle, nullptr);
    choose("bracelet", "003.png");
    EXPECT_TRUE(sparkle->isVisible());
    // The bracelet's position is in hand layout coordinates while the particles are placed in the
    // model layer's. Going through world space joins the two and stays right if the layout is
    // moved or scaled.
    stage::Point wrist = model->convertToNodeSpace(
        model->getHandLayout()->convertToWorldSpace(model->getCategoryInfo("bracelet")->getPosition()));
    // The sparkle is shifted sideways by 200, to the left for hand 1 and to the right for hand 2,
    // and down by 200. A wrist at x 500 would give 300 and 700.
    EXPECT_NEAR(sparkle->getPositionX(), wrist.x - 200, 0.01) << "hand 1";
    EXPECT_NEAR(sparkle->getPositionY(), wrist.y - 200, 0.01);
    ModelLayer* second = makeHand(2);
    second->switchItem("bracelet", "live", "003.png");
    EXPECT_NEAR(second->getDressParticle()->getPositionX(), wrist.x + 200, 0.01) << "hand 2";
}

TEST_F(ModelLayerTest, ClickContentWaitsForATapOnItsRegion) {
    // The ring starts with the placeholder picture, which lets the test tell "nothing chosen yet"
    // from "item put on".
    RVSprite* ring2 = model->getHandLayout()->getSubSpriteByKey("rings#2");
    ASSERT_NE(ring2, nullptr);
    EXPECT_EQ(ring2->getSpriteFileName(), RVSprite::kPlaceholderFile);
    choose("rings", "005.png");
    EXPECT_EQ(ring2->getSpriteFileName(), RVSprite::kPlaceholderFile) << "nothing until a tap";
    EXPECT_TRUE(delegate.switched.empty()) << "not told before a region takes the item";

    // Region and sprite are paired by name: "rings#2_rect" fills "rings#2". The choice made
    // earlier is applied here, and the delegate, the sound and the sparkle all follow at this
    // moment.
    tapNode(model->getHandLayout()->getSubLayerByKey("rings#2_rect"));
    EXPECT_EQ(ring2->getSpriteFileName(), "game/kits/rings/005.png");
    EXPECT_EQ(delegate.switched, std::vector<std::string>{"rings"});
    EXPECT_EQ(effectCount("diamond"), 1);
    EXPECT_TRUE(model->getDressParticle()->isVisible());
    EXPECT_EQ(model->getPage(), kPageHand) << "the ring area lies above the nail's";

    // Another current category: the tap does nothing.
    model->setCurCategoryName("bracelet");
    RVSprite* ring3 = model->getHandLayout()->getSubSpriteByKey("rings#3");
    // The ring item was chosen earlier, but a region takes it only while its own category is
    // current. The third ring therefore keeps its placeholder.
    tapNode(model->getHandLayout()->getSubLayerByKey("rings#3_rect"));
    EXPECT_EQ(ring3->getSpriteFileName(), RVSprite::kPlaceholderFile);
}

TEST_F(ModelLayerTest, StickersLandOnTheCurrentNailOnEitherPage) {
    choose("diamond", "004.png");
    GeometryLayer* first = model->getSharedLayer(1)->geometryLayer;
    ASSERT_EQ(first->getStickers().size(), 1u) << "chosen on the hand page";
    RVSprite* sticker = first->getStickers().at(0);
    EXPECT_FLOAT_EQ(sticker->getScale(), 0.7f);
    // The sticker's place varies, so the test checks a range: x from -100 up to but not including
    // 100, y from 0 up to but not including 200.
    EXPECT_GE(sticker->getPositionX(), -100);
    EXPECT_LT(sticker->getPositionX(), 100);
    EXPECT_GE(sticker->getPositionY(), 0);
    EXPECT_LT(sticker->getPositionY(), 200);
    EXPECT_EQ(delegate.popImages.back(), sticker) << "the scene hears of the new current sticker";
    EXPECT_EQ(model->getCurrentGeoLayer(), nullptr) << "only on the finger page";

    openNail(5);
    // A different category from the first sticker's, yet it lands in the same kind of layer, now
    // on the open nail 5 and not on nail 1.
    choose("polymerClay", "002.png");
    EXPECT_EQ(model->getSharedLayer(5)->geometryLayer->getStickers().size(), 1u);
    EXPECT_EQ(model->getCurrentGeoLayer(), model->getSharedLayer(5)->geometryLayer);
    EXPECT_TRUE(model->getOwnDesign());
    model->opertingGeoLayerSprites(3);
    // Lets a second of frames pass before the scale is read, and the small tolerance allows for a
    // value reached by steps.
    stepSeconds(1.0);
    EXPECT_NEAR(model->getSharedLayer(5)->geometryLayer->getCurrentSprite()->getScale(), 0.95f, 0.02f);
    // Command 6 removes the current sticker. The delegate then gets a null pointer, so its handler
    // must accept one.
    model->opertingGeoLayerSprites(6);
    EXPECT_TRUE(model->getSharedLayer(5)->geometryLayer->getStickers().empty());
    EXPECT_EQ(delegate.popImages.back(), nullptr);
}

TEST_F(ModelLayerTest, PaintingItemsMakeAPenOnlyOnTheFingerPage) {
    choose("pure_color", "004.png");
    // On the hand page the choice is recorded in the category's path, but no canvas starts to take
    // strokes.
    for (SharedLayerInfo* info : model->getSharedLayers()) EXPECT_FALSE(info->canvas->isTouchDrawEnabled());
    EXPECT_STREQ(model->getCategoryInfo("pure_color")->spriteFileText(),
                 "game/kits/pure_color/live/pen/004.png");
    openNail(2);
    choose("glisten_color", "006.png");
    RVCanvas* canvas = model->getSharedLayer(2)->canvas;
    EXPECT_TRUE(canvas->isTouchDrawEnabled());
    // Searches for the end part of the path, so a folder put in front of it does not matter.
    EXPECT_NE(canvas->getPen()->getPenImageFileName().find("glisten_color/live/pen/006.png"),
              std::string::npos);
    EXPECT_TRUE(canvas->getPen()->isRandomPenRotate());
    EXPECT_EQ(canvas->getPen()->getDrawStep(), 12);
    EXPECT_EQ(canvas->getPen()->getPenOpacity(0), 255);
    choose("diamond", "002.png");  // any other item switches painting off
    EXPECT_FALSE(canvas->isTouchDrawEnabled());
}

TEST_F(ModelLayerTest, ANailWrapIsClippedToTheNailAndHangsFromItsTop) {
    openNail(1);
    choose("nail_wrap", "004.png");
    RVSprite* wrap = model->getSharedLayer(1)->categorySprites.at("nail_wrap");
    ASSERT_NE(wrap, nullptr);
    EXPECT_TRUE(wrap->isVisible());
    EXPECT_TRUE(wrap->isFlipY());
    RVSprite* shape = model->getClipSprite();
    EXPECT_EQ(wrap->getContentSize(), shape->getContentSize());
    // The wrap and the nail shape may have different parents, so their top middle points are
    // compared in world space. In a node's own space y grows upwards, so the top is at the full
    // height.
    stage::Point top = shape->convertToWorldSpace(
        stage::Point(shape->getContentSize().width / 2, shape->getContentSize().height));
    stage::Point wrapTop = wrap->convertToWorldSpace(
        stage::Point(wrap->getContentSize().width / 2, wrap->getContentSize().height));
    EXPECT_NEAR(wrapTop.x, top.x, 0.01);
    EXPECT_NEAR(wrapTop.y, top.y, 0.01);
    // The picture keeps only the nail's opaque pixels: the rounded top corner is clear.
    auto picture = adopt(renderToImage(wrap, 768, 1024, stage::Color4F(0, 0, 0, 0)));
    stage::Size size = wrap->getContentSize();
    // Works back from the position, which is the top middle, to the lower left corner. A 200 by
    // 300 wrap at (400, 600) starts at (300, 300), and alphaOfWrap(3, 297) then reads near its
    // upper left corner.
    stage::Point origin = wrap->getPosition() - stage::Point(size.width / 2, size.height);
    auto alphaOfWrap = [&](float x, float y) {
        return alphaAt(picture.get(), static_cast<int>(origin.x + x), static_cast<int>(origin.y + y));
    };
    EXPECT_EQ(alphaOfWrap(3, size.height - 3), 0);
    // The middle must be opaque as well, otherwise an entirely empty picture would pass the corner
    // check.
    EXPECT_GT(alphaOfWrap(size.width / 2, size.height / 2), 127);

    // Reset hides clipped pictures again.
    model->clearAll();
    EXPECT_FALSE(wrap->isVisible());
}

TEST_F(ModelLayerTest, MissingContentGivesAHandThatDoesNothingHarmful) {
    // None of the three paths exists. Creation still succeeds with five nail records but without
    // categories, so the calls below meet missing sprites and layouts, and most of them need only
    // return without a crash.
    ModelLayer* empty =
        ModelLayer::create("missing/hand.json", "missing/finger.json", "missing/hand.plist", &delegate);
    ASSERT_NE(empty, nullptr);
    scene->addChild(empty);
    EXPECT_EQ(empty->getSharedLayers().size(), 5u);
    EXPECT_TRUE(empty->getCategories().empty());
    EXPECT_TRUE(empty->getCategoryOperatingSprites("rings").empty());
    empty->switchItem("pure_color", "live", "002.png");
    empty->showPage(kPageFinger, 2);
    // The finger page was asked for just before, and even so there is no sticker layer to hand
    // out. Callers have to expect null here.
    EXPECT_EQ(empty->getCurrentGeoLayer(), nullptr);
    empty->setCurCategoryName("pure_color");
    empty->undoLastStepDraw();
    empty->setPenLayerVisible(true, true);
    empty->opertingGeoLayerSprites(3);
    empty->applyAllFingers();
    empty->showPage(kPageHand, 0);
    // Clones from the empty hand into the complete one, so the copy must cope with a source that
    // has nothing to give.
    empty->cloneToAnother(model);
    empty->reset();
    stepFrames(2);
    EXPECT_EQ(empty->getPage(), kPageHand);
}

}  // namespace
}  // namespace modeltest
