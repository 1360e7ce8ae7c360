// Pages of a hand: turning between the hand and the enlarged nail, the
// nail-suit question through the bridge, applying a nail's design to all
// nails and a hand's to the other hand, clearing and resetting.
#include "framework/drawing/RVCanvas.h"
#include "model/FlowerPointLayer.h"
#include "model/GeometryLayer.h"
#include "src/model/ModelFixture.h"

namespace modeltest {
namespace {

// The action code that marks a yes/no question among the messages the fixture records.
constexpr int kYesNoAction = 3;
constexpr const char* kPagesDot = "game/kits/flowerPrint/dot/005/005_003.png";

// Adds two helpers to the fixture: one fills a nail with every kind of design, the other finds the
// latest question sent to the player.
class ModelPages : public ModelFixture {
protected:
    /// Paints, sticks, dots and wraps the current nail on the finger page.
    void designCurrentNail() {
        // Expects an open nail, since a colour chosen on the hand page makes no pen. The stroke
        // has to come before the other choices, because choosing any other item switches painting
        // off. The result is one stroke, one wrap, one sticker and two dots, and the tests below
        // count on these numbers.
        choose("pure_color", "006.png");
        drag({onNail(0.05f, 0.5f), onNail(0.5f, 0.5f), onNail(0.95f, 0.5f)});
        choose("nail_wrap", "003.png");
        choose("diamondPaster", "005.png");
        // Set after the sticker is chosen, so that the two taps leave dots.
        model->setCurCategoryName("flowerPrint");
        model->setFlowerPrintImage(kPagesDot);
        tap(onNail(0.3f, 0.7f));
        tap(onNail(0.6f, 0.8f));
        stepFrames(2);
    }
    // Searches from the newest message back, so an earlier question never hides a later one.
    // Returns null if none was sent; otherwise the pointer leads into the recorded list and is not
    // a copy.
    const Sent* lastQuestion() const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->action == kYesNoAction) return &*it;
        return nullptr;
    }
};

TEST_F(ModelPages, TurningMovesTheContentLayerAndStopsItsActions) {
    openNail(3);
    SharedLayerInfo* third = model->getSharedLayer(3);
    // Opening a nail moves its one content layer to another parent instead of building a second
    // one, so sticker, paint and dots are the same objects on both pages. The other nails stay on
    // the hand, as nail 2 shows.
    EXPECT_EQ(third->contentLayer->getParent(), third->fingerParent);
    EXPECT_FALSE(model->getHandLayout()->isVisible());
    EXPECT_TRUE(model->getFingerLayout()->isVisible());
    EXPECT_EQ(model->getSharedLayer(2)->contentLayer->getParent(), model->getSharedLayer(2)->handParent);
    EXPECT_TRUE(third->geometryLayer->touchActive);
    EXPECT_EQ(third->flowerLayer->getClipSprite(),
              model->getFingerLayout()->getSubSpriteByKey("finger_nail"));
    EXPECT_EQ(effectCount("nail2"), 1);
    EXPECT_EQ(delegate.pages.back(), kPageFinger);

    // Another nail needs the hand page first.
    model->showPage(kPageFinger, 4);
    // The call for nail 4 is ignored while nail 3 is open, so the content layer of nail 3 is not
    // left behind on the finger page.
    EXPECT_EQ(model->getCurrentFinger(), 3);

    choose("diamond", "003.png");
    // Starts an action on the sticker that is still running after half a second, so the page turn
    // has something to stop.
    model->opertingGeoLayerSprites(5);
    RVSprite* spinning = third->geometryLayer->getCurrentSprite();
    stepSeconds(0.5);
    model->showPage(kPageHand, 0);
    EXPECT_EQ(spinning->getNumberOfRunningActions(), 0u) << "moving the content layer stops its actions";
    EXPECT_EQ(third->contentLayer->getParent(), third->handParent);
    // Position and scale come back from the values kept in the nail's record, since the finger
    // page shows the nail enlarged.
    EXPECT_EQ(third->contentLayer->getPosition(), third->handPosition);
    EXPECT_FLOAT_EQ(third->contentLayer->getScale(), third->handScale);
    EXPECT_FALSE(third->geometryLayer->touchActive);
    EXPECT_FALSE(third->flowerLayer->isEnabled());
    EXPECT_EQ(delegate.pages.back(), kPageHand);
    model->opertingGeoLayerSprites(6);  // the hand page takes no sticker commands
    // Command 6 would remove the sticker on the finger page. Here the one sticker survives.
    EXPECT_EQ(third->geometryLayer->getStickers().size(), 1u);
}

TEST_F(ModelPages, ANailSuitAsksBeforeTheNailCanBeDesigned) {
    // With a suit on, the tap sends a question and does not turn the page.
    choose("nail_suit", "004.png", "wedding");
    RVLayer* area = model->getHandLayout()->getSubLayerByKey("click_rect_4");
    tapNode(area);
    const Sent* question = lastQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->tag, ModelLayer::kAlertDesignOwnNail);
    EXPECT_NE(question->argument.find("these nail stickers will be lost"), std::string::npos);
    EXPECT_EQ(model->getPage(), kPageHand);
    // The tapped nail is remembered before the answer arrives, so "Yes" can open nail 4 without a
    // second tap.
    EXPECT_EQ(model->getCurrentFinger(), 4);

    // The frames after each answer give it time to reach the layer. "No" leaves everything as it
    // was, and the next tap can ask again.
    transport.answer(ModelLayer::kAlertDesignOwnNail, "No", 0);
    stepFrames(2);
    EXPECT_EQ(model->getPage(), kPageHand);

    tapNode(area);
    transport.answer(ModelLayer::kAlertDesignOwnNail, "Yes", 0);
    stepFrames(2);
    EXPECT_EQ(model->getPage(), kPageFinger);
    EXPECT_EQ(model->getCurrentFinger(), 4);
    // Agreeing puts the suit back to item 001, its "none" item, which also makes the nails visible
    // again.
    EXPECT_STREQ(model->getCategoryInfo("nail_suit")->spriteFileText(),
                 "game/kits/nail_suit/wedding/001.png");
    for (SharedLayerInfo* info : model->getSharedLayers()) EXPECT_TRUE(info->contentLayer->isVisible());
}

TEST_F(ModelPages, AHandThatGoesAwayNeverHearsALateAnswer) {
    ModelLayer* second = makeHand(2);
    second->switchItem("nail_suit", "wedding", "004.png");
    stepFrames(1);
    // Both hands lie on top of each other here: tap the second one's area directly.
    second->mayTurnToFingerPage(second->getHandLayout()->getSubLayerByKey("click_rect_2"), nullptr);
    // Makes sure that a question is really pending; without one the late answer would prove
    // nothing.
    ASSERT_NE(lastQuestion(), nullptr);
    // Removing the layer drops the parent's reference, and draining the pool releases those still
    // waiting there. Only then is the layer gone before the answer arrives.
    second->removeFromParentAndCleanup(true);
    stage::AutoreleasePool::getInstance()->drain();  // destroyed now
    transport.answer(ModelLayer::kAlertDesignOwnNail, "Yes", 0);
    stepFrames(2);  // the answer finds no handler instead of a destroyed layer
    EXPECT_EQ(model->getPage(), kPageHand);
}

TEST_F(ModelPages, ApplyToAllGivesTheOtherNailsTheDesignButNotTheHistory) {
    model->applyAllFingers();  // the hand page: nothing
    openNail(2);
    designCurrentNail();
    SharedLayerInfo* source = model->getSharedLayer(2);
    // The pool is shared by all nails, so any undo step recorded while applying to another nail
    // would raise this count.
    size_t history = ModelLayer::getUndoTexturePool()->count();
    ASSERT_GT(history, 0u);
    auto painting = pictureOf(source->canvasTexture);
    // Two empty pictures would also be equal, so the painting must contain something before it is
    // compared.
    ASSERT_GT(opaqueCount(painting.get()), 0);

    model->applyAllFingers();
    EXPECT_EQ(ModelLayer::getUndoTexturePool()->count(), history);
    // Nail 2 is the source and is left out.
    for (int i : {1, 3, 4, 5}) {
        SCOPED_TRACE(i);
        SharedLayerInfo* other = model->getSharedLayer(i);
        EXPECT_TRUE(samePixels(pictureOf(other->canvasTexture).get(), painting.get()));
        // The texture shown on the nail and the canvas that takes further strokes are checked
        // separately. If only the texture were filled, the next stroke would start from an empty
        // nail.
        auto canvasPicture = adopt(other->canvas->getCanvasImageNew());
        EXPECT_GT(opaqueCount(canvasPicture.get()), 0) << "the canvas holds the painting too";
        ASSERT_EQ(other->geometryLayer->getStickers().size(), 1u);
        EXPECT_EQ(other->geometryLayer->getStickers().at(0)->getSpriteFileName(),
                  source->geometryLayer->getStickers().at(0)->getSpriteFileName());
        EXPECT_EQ(other->flowerLayer->getDots().size(), 2u);
        EXPECT_EQ(other->flowerLayer->getTapAreas().size(), 2u);
        RVSprite* wrap = other->categorySprites.at("nail_wrap");
        EXPECT_TRUE(wrap->isVisible());
        // The wraps share one texture object, while each nail keeps its own sprite for it.
        EXPECT_EQ(wrap->getTexture(), source->categorySprites.at("nail_wrap")->getTexture());
        EXPECT_EQ(wrap->getPosition(), source->categorySprites.at("nail_wrap")->getPosition());
    }

    // Each nail steps back its own dots.
    model->showPage(kPageHand, 0);
    openNail(4);
    model->setCurCategoryName("flowerPrint");
    model->undoLastStepDraw();
    // Undo takes the open nail's dots from 2 to 1 and leaves the source nail at 2, so the dots
    // were copied and not shared.
    EXPECT_EQ(model->getSharedLayer(4)->flowerLayer->getDots().size(), 1u);
    EXPECT_EQ(model->getSharedLayer(2)->flowerLayer->getDots().size(), 2u);
}

TEST_F(ModelPages, CloneToTheOtherHandCopiesPicturesStickersDotsAndState) {
    ModelLayer* other = makeHand(2);
    stepFrames(1);
    choose("bracelet", "006.png");
    // Puts a suit on and takes it off again, so the nails are visible once more before one is
    // designed.
    choose("nail_suit", "003.png", "wedding");
    choose("nail_suit", "001.png", "wedding");
    openNail(1);
    designCurrentNail();
    model->showPage(kPageHand, 0);
    // Hidden on purpose: the bracelet can become visible again only if the clone copies visibility
    // along with the picture.
    other->getHandLayout()->getSubSpriteByKey("bracelet")->setVisible(false);

    model->cloneToAnother(other);
    EXPECT_EQ(other->getHandLayout()->getSubSpriteByKey("bracelet")->getSpriteFileName(),
              "game/kits/bracelet/006.png");
    EXPECT_TRUE(other->getHandLayout()->getSubSpriteByKey("bracelet")->isVisible());
    EXPECT_TRUE(samePixels(pictureOf(other->getSharedLayer(1)->canvasTexture).get(),
                           pictureOf(model->getSharedLayer(1)->canvasTexture).get()));
    EXPECT_EQ(other->getSharedLayer(1)->geometryLayer->getStickers().size(), 1u);
    EXPECT_EQ(other->getSharedLayer(1)->flowerLayer->getDots().size(), 2u);
    EXPECT_TRUE(other->getSharedLayer(1)->categorySprites.at("nail_wrap")->isVisible());
    EXPECT_TRUE(other->getOwnDesign());
    // Both names are those of the source's last choices: the category set for the dots, and the
    // default theme of the items chosen after the "wedding" suit.
    EXPECT_EQ(other->getCurCategoryName()->getString(), "flowerPrint");
    EXPECT_EQ(other->getCurThemeName()->getString(), "live");
}

TEST_F(ModelPages, ResetClearsEveryNailAndOnTheHandPageAlsoTheJewellery) {
    // The first round resets on the finger page and the second on the hand page. The first one
    // ends with nail 5 still open, so the second has to turn back before it can open a nail.
    for (bool onHand : {false, true}) {
        SCOPED_TRACE(onHand ? "hand page" : "finger page");
        if (model->getPage() == kPageFinger) model->showPage(kPageHand, 0);
        choose("bracelet", "005.png");
        choose("rings", "003.png");
        tapNode(model->getHandLayout()->getSubLayerByKey("rings#1_rect"));
        openNail(5);
        designCurrentNail();
        // Copies the design to all nails, so that the checks after the reset find a nail that was
        // not cleared.
        model->applyAllFingers();
        if (onHand) model->showPage(kPageHand, 0);
        model->reset();
        EXPECT_FALSE(model->getOwnDesign());
        for (SharedLayerInfo* info : model->getSharedLayers()) {
            EXPECT_EQ(opaqueCount(pictureOf(info->canvasTexture).get()), 0);
            EXPECT_EQ(opaqueCount(adopt(info->canvas->getCanvasImageNew()).get()), 0);
            EXPECT_TRUE(info->geometryLayer->getStickers().empty());
            EXPECT_TRUE(info->flowerLayer->getDots().empty());
            EXPECT_FALSE(info->categorySprites.at("nail_wrap")->isVisible());
        }
        RVSprite* bracelet = model->getHandLayout()->getSubSpriteByKey("bracelet");
        RVSprite* ring = model->getHandLayout()->getSubSpriteByKey("rings#1");
        // On the hand page the bracelet returns to item 001 and the ring is hidden. On the finger
        // page both keep the items chosen at the start of the round, so resetting a nail does not
        // cost the player the jewellery.
        if (onHand) {
            EXPECT_EQ(bracelet->getSpriteFileName(), "game/kits/bracelet/001.png");
            EXPECT_FALSE(ring->isVisible());
        } else {
            EXPECT_EQ(bracelet->getSpriteFileName(), "game/kits/bracelet/005.png");
            EXPECT_EQ(ring->getSpriteFileName(), "game/kits/rings/003.png");
        }
    }
}

}  // namespace
}  // namespace modeltest
