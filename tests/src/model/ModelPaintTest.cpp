// Painting the enlarged nail: strokes reach the nail only inside its shape,
// the gradual colour's repeats and their undo images, the glitter sparkle,
// stepping back, the pen sizes, the mark of the chosen size and the pen panel.
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "src/model/ModelFixture.h"
#include "stage/base/StringFormat.h"
#include "stage/nodes/Sprite.h"
#include "stage/particles/ParticleSystem.h"

namespace modeltest {
namespace {

// Paints on one nail through simulated touches and stepped time, then reads the result back from
// the canvas, the texture shown for it, the undo pool and the recorded sounds. A test first calls
// choose, which picks the tool, and then sends touches itself or through strokeAcross. The canvas
// keeps the raw stroke while canvasTexture holds the picture cut to the nail's shape, so the two
// are read separately. The pointer nail is taken after openNail, because it is the layer that is
// current at that moment.
class ModelPaint : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to check for itself
        // before it uses the model.
        if (IsSkipped()) return;
        openNail(2);
        nail = model->getCurrentSharedLayer();
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        ASSERT_NE(nail->canvas, nullptr);
        ASSERT_NE(nail->canvasTexture, nullptr);
    }
    // The tests compare exact numbers, so each relies on the pool being empty when its first
    // stroke begins.
    size_t undoCount() const { return ModelLayer::getUndoTexturePool()->count(); }
    /// A horizontal stroke across the nail at height fy.
    void strokeAcross(float fy) {
        // All the points share fy, so a test can work out the painted row from that fraction
        // alone.
        drag({onNail(0.0f, fy), onNail(0.3f, fy), onNail(0.6f, fy), onNail(0.9f, fy), onNail(1.3f, fy)});
    }
    SharedLayerInfo* nail = nullptr;
};

TEST_F(ModelPaint, AStrokeShowsOnlyInsideTheNailShape) {
    choose("pure_color", "003.png");
    ASSERT_TRUE(nail->canvas->isTouchDrawEnabled());
    strokeAcross(0.5f);
    EXPECT_EQ(undoCount(), 1u);
    auto canvas = adopt(nail->canvas->getCanvasImageNew());
    auto picture = pictureOf(nail->canvasTexture);
    // In the picture's space the nail's bottom centre is at (116, 12); the
    // nail is 208 wide, so x 4 is beside it on the painted row.
    RVSprite* shape = model->getClipSprite();
    ASSERT_NE(shape, nullptr);
    // Uses the same fraction 0.5 as the stroke, counted up from the nail's bottom at 12: a shape
    // 200 high would give row 112.
    int row = 12 + static_cast<int>(shape->getContentSize().height * 0.5f);
    // The nail's left edge is at 116 - 208 / 2 = 12, so x 4 lies 8 pixels outside. The same pixel
    // is read from both images: painted in the canvas and clear in the picture, it shows that the
    // stroke got that far and that the shape cut it off.
    EXPECT_GT(alphaAt(canvas.get(), 4, row), 127) << "the canvas itself holds the whole stroke";
    EXPECT_EQ(alphaAt(picture.get(), 4, row), 0) << "beside the nail nothing shows";
    EXPECT_GT(alphaAt(picture.get(), 116, row), 127) << "on the nail the stroke shows";
    EXPECT_EQ(alphaAt(picture.get(), 116, row + 60), 0) << "the nail's unpainted part stays clear";
}

TEST_F(ModelPaint, GradualColourRepeatsWhileTheFingerRestsEachWithAnUndoImage) {
    choose("gradual_color", "002.png");
    // Each gesture takes a fresh id, and its later moves and its end must carry the same one.
    ++touchId;
    touch(stage::TouchPhase::kBegan, onNail(0.5f, 0.5f), touchId);
    // The first undo image is taken when the finger goes down, before any repeat.
    EXPECT_EQ(undoCount(), 1u);
    // Repeats come about 0.3 s apart and the extra 0.02 s gets past the first. The totals are then
    // 0.32, 0.62 and 0.92 s for one, two and three repeats, which with the first image makes four.
    stepSeconds(0.32);
    EXPECT_EQ(undoCount(), 2u);
    stepSeconds(0.3);
    stepSeconds(0.3);
    EXPECT_EQ(undoCount(), 4u) << "three repeats within a second";
    // Taken after three repeats, so the comparison at the end covers what is painted from the
    // fourth on.
    auto beforeMore = adopt(nail->canvas->getCanvasImageNew());
    stepSeconds(0.6);
    EXPECT_EQ(undoCount(), 4u) << "five repeats keep only the last four states";
    // One sound for the touch and one for each of the five repeats.
    EXPECT_GE(effectCount("pen"), 6);
    int stops = 0;
    for (const auto& call : audio.calls()) stops += call.name == "stopEffect";
    // Each new pen sound stops the one before it, and the last still plays because the finger is
    // down: six starts go with five stops.
    EXPECT_EQ(stops, effectCount("pen") - 1) << "one looped pen sound at a time";

    // Moving more than 10 points away ends the repeats; the stroke goes on.
    touch(stage::TouchPhase::kMoved, onNail(0.5f, 0.5f) + stage::Point(11, 0), touchId);
    stepSeconds(1.0);
    EXPECT_EQ(undoCount(), 4u);
    EXPECT_TRUE(nail->canvas->isTouchDrawing());
    touch(stage::TouchPhase::kEnded, onNail(0.5f, 0.5f) + stage::Point(11, 0), touchId);
    stepFrames(1);
    EXPECT_FALSE(model->isDrawing());
    auto after = adopt(nail->canvas->getCanvasImageNew());
    EXPECT_FALSE(samePixels(beforeMore.get(), after.get())) << "the colour built up";
}

TEST_F(ModelPaint, ACancelledTouchEndsTheGradualRepeats) {
    choose("gradual_color", "002.png");
    ++touchId;
    touch(stage::TouchPhase::kBegan, onNail(0.5f, 0.5f), touchId);
    stepSeconds(0.32);
    ASSERT_EQ(undoCount(), 2u);
    touch(stage::TouchPhase::kCancelled, onNail(0.5f, 0.5f), touchId);
    // Long enough for three more repeats, so one that went on would raise the count from 2 to 4.
    stepSeconds(1.0);
    EXPECT_EQ(undoCount(), 2u) << "the next repeat finds the finger gone";
    EXPECT_FALSE(model->isDrawing());
}

TEST_F(ModelPaint, StepBackShowsThePreviousPaintingAtOnce) {
    choose("pure_color", "003.png");
    strokeAcross(0.3f);
    stepFrames(1);
    auto first = pictureOf(nail->canvasTexture);
    strokeAcross(0.7f);
    stepFrames(1);
    EXPECT_FALSE(samePixels(first.get(), pictureOf(nail->canvasTexture).get()));
    // A frame was run after each stroke, but none is run after this call: the texture must already
    // show the earlier painting when it returns.
    model->undoLastStepDraw();
    EXPECT_TRUE(samePixels(first.get(), pictureOf(nail->canvasTexture).get()));
    // This steps back to the state before the first stroke, which is an empty nail.
    model->undoLastStepDraw();
    EXPECT_EQ(opaqueCount(pictureOf(nail->canvasTexture).get()), 0);
    model->undoLastStepDraw();  // nothing left to step back
    EXPECT_EQ(opaqueCount(pictureOf(nail->canvasTexture).get()), 0);
}

TEST_F(ModelPaint, GlitterSparkleFollowsTheFingerAndStopsAtTheEnd) {
    choose("glisten_color", "004.png");
    stage::ParticleSystem* sparkle = model->getPaintParticle();
    ASSERT_NE(sparkle, nullptr);
    ++touchId;
    touch(stage::TouchPhase::kBegan, onNail(0.3f, 0.3f), touchId);
    EXPECT_TRUE(sparkle->isVisible());
    EXPECT_TRUE(sparkle->isActive());
    touch(stage::TouchPhase::kMoved, onNail(0.6f, 0.4f), touchId);
    // The two positions are compared directly, so the sparkle's parent must use the same
    // coordinates as the touches.
    EXPECT_NEAR(sparkle->getPosition().x, onNail(0.6f, 0.4f).x, 0.01);
    EXPECT_NEAR(sparkle->getPosition().y, onNail(0.6f, 0.4f).y, 0.01);
    touch(stage::TouchPhase::kEnded, onNail(0.6f, 0.4f), touchId);
    EXPECT_FALSE(sparkle->isActive());
}

TEST_F(ModelPaint, PenSizesScaleThePenAndItsStep) {
    CategoryInfo* pure = model->getCategoryInfo("pure_color");
    // Fixed base values make the later numbers predictable. The smallest pen has factor 0.15, so
    // its size is 0.8 * 0.15 = 0.12 and its step 10 * 0.15 = 1.5, cut to 1.
    pure->setPenScale(0.8f);
    pure->setDrawStep(10);
    choose("pure_color", "003.png");
    RVSprite* smallest = model->getFingerLayout()->getSubSpriteByKey("pen_001");
    ASSERT_NE(smallest, nullptr);
    tapNode(smallest);
    EXPECT_EQ(effectCount("click2"), 1);
    EXPECT_FLOAT_EQ(model->getPenSizeFactor(), 0.15f);
    EXPECT_NEAR(nail->canvas->getPen()->getPenSize(0), 0.12f, 1e-5);
    EXPECT_EQ(nail->canvas->getPen()->getDrawStep(), 1);
    // The factor holds for the next pen.
    choose("pure_color", "005.png");
    EXPECT_NEAR(nail->canvas->getPen()->getPenSize(0), 0.12f, 1e-5);
    tapNode(model->getFingerLayout()->getSubSpriteByKey("pen_006"));
    // The expected values correspond to a factor of 1.6: 0.8 * 1.6 = 1.28 and 10 * 1.6 = 16.
    EXPECT_NEAR(nail->canvas->getPen()->getPenSize(0), 1.28f, 1e-5);
    EXPECT_EQ(nail->canvas->getPen()->getDrawStep(), 16);
}

TEST_F(ModelPaint, TheChosenPenSizeIsMarkedBehindItsDotInTheFrameOfTheTap) {
    choose("pure_color", "003.png");
    stepSeconds(0.6);  // the panel is in
    auto pen = [this](int tag) {
        // The tag is padded to three digits, so 4 gives "pen_004".
        return model->getFingerLayout()->getSubSpriteByKey(stage::formatString("pen_%03i", tag).c_str());
    };
    stage::Sprite* mark = model->getPenMark();
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(pen(1) && pen(4));
    EXPECT_EQ(mark->getParent(), pen(4));  // the size a hand starts with
    EXPECT_LT(mark->getLocalZOrder(), 0);  // behind the dot's own picture

    // Screen pixels beside the dots (outside them, inside the mark) and at
    // the smallest dot's centre, y from the bottom.
    const stage::Point one = centreOf(pen(1)), four = centreOf(pen(4));
    // Each call renders the scene anew and returns three samples in a fixed order, which the
    // checks below use by index: beside the smallest dot, beside the starting dot, and the
    // smallest dot's centre.
    auto pixels = [this, one, four] {
        auto screen = adopt(renderToImage(scene, 768, 1024, stage::Color4F(1, 1, 1, 1)));
        auto at = [&](stage::Point p) {
            // Image rows count from the top while scene points count from the bottom, so y 100 in
            // an image 1024 high is row 923.
            return screen->getPixel(static_cast<int>(p.x), screen->getHeight() - 1 - static_cast<int>(p.y));
        };
        return std::vector<stage::Color4B>{at(one + stage::Point(20, 0)), at(four + stage::Point(27, 0)),
                                           at(one)};
    };
    auto differ = [](stage::Color4B a, stage::Color4B b) {
        // Adds up the differences of the three channels. Ten in each makes 30 and still counts as
        // the same colour, so slight rendering differences do not matter.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    };
    const std::vector<stage::Color4B> before = pixels();
    tapNode(pen(1));  // one frame
    const std::vector<stage::Color4B> after = pixels();
    EXPECT_EQ(mark->getParent(), pen(1));
    EXPECT_TRUE(differ(before[0], after[0])) << "no mark beside the smallest dot";
    EXPECT_TRUE(differ(before[1], after[1])) << "the old mark stays";
    EXPECT_FALSE(differ(before[2], after[2])) << "the mark covers the dot";

    // On the hand page a tap plays its sound and marks nothing.
    model->showPage(kPageHand, 0);
    tapNode(pen(6));
    EXPECT_EQ(mark->getParent(), pen(1));
}

TEST_F(ModelPaint, PenPanelBouncesInOnceAndSlidesOut) {
    RVLayer* panel = model->getPenLayer();
    ASSERT_NE(panel, nullptr);
    const stage::Point home = panel->getSavedPosition();
    EXPECT_FLOAT_EQ(panel->getPositionX(), -200);
    choose("pure_color", "003.png");
    stepSeconds(0.4);
    // The panel swings 20 points past its resting place before it settles. The tolerance is there
    // because a frame need not fall exactly on the turning point.
    EXPECT_NEAR(panel->getPositionX(), home.x - 20, 2.5) << "at the bounce";
    choose("pure_color", "004.png");  // already shown: no second bounce
    // This makes 0.6 s since the first choose. A bounce started again by the second one would be
    // only 0.2 s old, away from home and with an action still running.
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(panel->getPositionX(), home.x);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
    model->showPage(kPageHand, 0);
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(panel->getPositionX(), -200);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isEnabled());
    // Without animation the panel is really hidden, unlike after the slide, which leaves it
    // visible but disabled. It is shown first so that the hiding has something to change.
    model->setPenLayerVisible(true, false);
    model->setPenLayerVisible(false, false);
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
}  // namespace modeltest
