// The sticker layer: stacking, the topmost sticker under the finger, dragging
// only through the layer, the commands with their speeds and limits,
// deleting, clearing and cloning.
#include "model/GeometryLayer.h"
#include "src/model/ModelFixture.h"

namespace modeltest {
namespace {

// Puts a sticker layer on the running scene with a delegate that keeps each sprite reported as
// current, null included. The tests add stickers, tap and drag through the touch dispatcher or
// call the layer's commands, and step the manual clock. They then compare the layer's sticker
// list, its current sticker and the recorded reports. The back of the sticker list is the topmost
// sticker, so the list shows the stacking as well.
class CurrentRecorder : public GeometryLayerDelegate {
public:
    void changeCurrentImage(RVSprite* sprite) override { told.push_back(sprite); }
    std::vector<RVSprite*> told;
};

class Stickers : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        if (IsSkipped()) return;
        layer = GeometryLayer::create();
        layer->setDelegate(&recorder);
        layer->setPosition(300, 500);
        // Touches reach the stickers only while this is set; the drag test turns it off to show
        // that.
        layer->touchActive = true;
        scene->addChild(layer, 100);
    }
    RVSprite* addSticker(const stage::Point& at, const char* file = "game/kits/diamond/live/002.png") {
        RVSprite* sticker = RVSprite::create(file);
        EXPECT_NE(sticker, nullptr);
        sticker->setPosition(at);
        // Asks for z 3 and tag 7 on purpose: the layer keeps the tag but puts its own z order in
        // place of the 3.
        layer->addChild(sticker, 3, 7);
        return sticker;
    }
    // Tests give points in the layer's space, while the touch dispatcher takes world points.
    stage::Point world(const stage::Point& p) const { return layer->convertToWorldSpace(p); }

    GeometryLayer* layer = nullptr;
    CurrentRecorder recorder;
};

TEST_F(Stickers, TheTopmostStickerTakesTheTouchAndATouchedOneComesToTheTop) {
    RVSprite* lower = addSticker(stage::Point(0, 0));
    RVSprite* upper = addSticker(stage::Point(10, 0));
    EXPECT_EQ(lower->getLocalZOrder(), GeometryLayer::kStickerZOrder) << "whatever z was asked for";
    EXPECT_EQ(upper->getTag(), 7);
    EXPECT_EQ(layer->getCurrentSprite(), upper);
    // Each added sticker becomes current at once and is reported, hence two reports before any
    // touch.
    ASSERT_EQ(recorder.told.size(), 2u);

    tap(world(stage::Point(5, 0)));  // on both: the upper one
    EXPECT_EQ(recorder.told.back(), upper);
    EXPECT_EQ(layer->getStickers().back(), upper);

    // Two points inside the lower sticker's left edge. The upper one has the same picture but sits
    // 10 points further right, so its edge begins 8 points beyond this spot.
    tap(world(stage::Point(-lower->getContentSize().width / 2 + 2, 0)));  // on the lower one only
    EXPECT_EQ(recorder.told.back(), lower);
    EXPECT_EQ(layer->getCurrentSprite(), lower);
    EXPECT_EQ(layer->getStickers().back(), lower);
    EXPECT_EQ(layer->getChildren().back(), lower) << "drawn last, so on top";
    tap(world(stage::Point(5, 0)));  // now the overlap belongs to the lower one
    EXPECT_EQ(recorder.told.back(), lower);

    size_t told = recorder.told.size();
    tap(world(stage::Point(400, 400)));  // an empty spot is not taken
    EXPECT_EQ(recorder.told.size(), told);
}

TEST_F(Stickers, StickersAreDraggedOnlyThroughTheLayer) {
    RVSprite* sticker = addSticker(stage::Point(0, 0));
    drag({world(stage::Point(0, 0)), world(stage::Point(20, 10)), world(stage::Point(40, 30))});
    EXPECT_NEAR(sticker->getPositionX(), 40, 0.01);
    EXPECT_NEAR(sticker->getPositionY(), 30, 0.01);
    EXPECT_FALSE(sticker->isMoveAble()) << "movable only while the layer passes a touch";

    // With the layer's touches off, the same kind of drag, 50 points to the right, must leave x at
    // 40.
    layer->touchActive = false;
    drag({world(stage::Point(40, 30)), world(stage::Point(90, 30))});
    EXPECT_NEAR(sticker->getPositionX(), 40, 0.01);
}

TEST_F(Stickers, CommandsRunAtTheirSpeedsUntilTheirLimits) {
    struct Case {
        const char* name;
        void (*command)(GeometryLayer*);
        float startScale;
        double seconds;  // until the limit
        float endScale;
    } cases[] = {
        {"zoom in from 0.7", [](GeometryLayer* l) { l->zoominCurrentOperatingSprites(); }, 0.7f, 9.2, 3.0f},
        {"zoom out from 0.7", [](GeometryLayer* l) { l->zoomoutCurrentOperatingSprites(); }, 0.7f, 3.6, 0.1f},
        {"zoom in at 3.0", [](GeometryLayer* l) { l->zoominCurrentOperatingSprites(); }, 3.0f, 0.0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sticker for each case becomes the current one, so the command acts on it and not
        // on the one before.
        RVSprite* sticker = addSticker(stage::Point(0, 0));
        sticker->setScale(c.startScale);
        c.command(layer);
        if (c.seconds > 0) {
            // At an even pace, zooming in covers 2.3 in 9.2 s, so after 9.0 s the scale is about
            // 2.95. Zooming out covers 0.6 in 3.6 s and is at about 0.133 after 3.4 s. Both are
            // still more than 0.02 from the limit.
            stepSeconds(c.seconds - 0.2);
            EXPECT_GT(std::fabs(sticker->getScale() - c.endScale), 0.02f) << "not there yet";
        }
        // 0.05 s more than was left, so the limit is passed in time and the scale must stop
        // exactly on it.
        stepSeconds(0.25);
        EXPECT_FLOAT_EQ(sticker->getScale(), c.endScale);
        // The action must end at the limit, not keep running with the scale held.
        EXPECT_EQ(sticker->getNumberOfRunningActions(), 0u);
    }

    RVSprite* spinner = addSticker(stage::Point(0, 0));
    layer->cwCurrentOperatingSprites();
    stepSeconds(1.0);
    EXPECT_NEAR(spinner->getRotation(), 36, 1.0) << "36 degrees a second";
    layer->ccwRotateCurrentOperatingSprites();  // replaces the clockwise turn
    stepSeconds(2.0);
    // From about 36 degrees, two seconds back at 36 a second give 36 - 72 = -36. Had the clockwise
    // turn kept running, the two would cancel out.
    EXPECT_NEAR(spinner->getRotation(), -36, 1.5);
    layer->stopActions();
    float stopped = spinner->getRotation();
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(spinner->getRotation(), stopped);
}

TEST_F(Stickers, DeletingMakesTheNextTopmostCurrentAndTellsNullAtTheEnd) {
    RVSprite* first = addSticker(stage::Point(0, 0));
    addSticker(stage::Point(30, 0));
    layer->delteCurrentOperatingSprites();
    EXPECT_EQ(layer->getCurrentSprite(), first);
    EXPECT_EQ(recorder.told.back(), first);
    layer->delteCurrentOperatingSprites();
    EXPECT_EQ(layer->getCurrentSprite(), nullptr);
    EXPECT_EQ(recorder.told.back(), nullptr);
    EXPECT_TRUE(layer->getStickers().empty());
    // With no current sticker the commands must neither fail nor report null a second time, so the
    // count stays the same.
    size_t told = recorder.told.size();
    layer->delteCurrentOperatingSprites();  // nothing left: a no-op
    layer->zoominCurrentOperatingSprites();
    EXPECT_EQ(recorder.told.size(), told);
}

TEST_F(Stickers, CloningReplacesTheOtherLayersStickersByCopiesWithoutHandlers) {
    GeometryLayer* other = GeometryLayer::create();
    CurrentRecorder otherRecorder;
    other->setDelegate(&otherRecorder);
    scene->addChild(other);
    // Gives the other layer a sticker to lose; the report of its adding is cleared away below.
    RVSprite* old = RVSprite::create("game/kits/polymerClay/live/001.png");
    other->addChild(old);

    // Cloning an empty layer empties the other without telling its delegate.
    otherRecorder.told.clear();
    layer->cloneToAnother(other);
    EXPECT_TRUE(other->getStickers().empty());
    EXPECT_TRUE(otherRecorder.told.empty());

    RVSprite* a = addSticker(stage::Point(0, 0));
    // The handler is set only so that the copy can be shown to lack it, while file and rotation
    // carry over.
    a->setOnClick(this->model, rvtouch_selector(ModelLayer::mayTurnToFingerPage));
    a->setRotation(20);
    RVSprite* b = addSticker(stage::Point(30, 5), "game/kits/diamondPaster/live/003.png");
    layer->cloneToAnother(other);
    ASSERT_EQ(other->getStickers().size(), 2u);
    EXPECT_EQ(other->getStickers().at(0)->getSpriteFileName(), a->getSpriteFileName());
    EXPECT_FLOAT_EQ(other->getStickers().at(0)->getRotation(), 20);
    EXPECT_EQ(other->getStickers().at(0)->getHandlerTarget(), nullptr);
    EXPECT_EQ(other->getStickers().at(1)->getSpriteFileName(), b->getSpriteFileName());
    // The last sticker copied is the topmost and becomes current in the other layer; the source
    // keeps its own current sticker.
    EXPECT_EQ(other->getCurrentSprite(), other->getStickers().at(1));
    EXPECT_EQ(layer->getCurrentSprite(), b);
    EXPECT_EQ(old->getParent(), nullptr);

    // The copies are sprites of their own, so emptying the source must not touch them.
    layer->clear();
    EXPECT_TRUE(layer->getStickers().empty());
    EXPECT_EQ(layer->getCurrentSprite(), nullptr);
    EXPECT_EQ(other->getStickers().size(), 2u);
}

}  // namespace
}  // namespace modeltest
