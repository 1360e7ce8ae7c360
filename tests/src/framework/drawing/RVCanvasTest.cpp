/*
 * Checks a canvas by its pixels: injected touches or direct draw calls put stamps on a canvas in
 * the running scene, and the result is read back as an image. RVCanvasPixels::picture reads the
 * stored picture alone, while shown renders the node and so includes a stroke in progress; several
 * tests rest on that difference. Listener records the handler calls and Catcher counts the touches
 * a canvas let pass. Rows count from the bottom, and a stamp of side 2 centred at x covers columns
 * x - 1 and x.
 */
#include <gtest/gtest.h>

#include "DrawingTestSupport.h"
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "framework/drawing/RVPenDouble.h"
#include "framework/drawing/RVUndoImageArray.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDelegate.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "support/LogCapture.h"
#include "support/PixelMatchers.h"

namespace {

using drawing_test::adopt;
using drawing_test::at;
using drawing_test::lit;
using drawing_test::litColumns;
using drawing_test::litCount;
using drawing_test::penPicture;
using drawing_test::samePixels;
using stage::Color4B;
using stage::Point;
using stage::TouchPhase;
using stage::test::pixelNear;

// Records the canvas's handler calls.
class Listener : public stage::Ref {
public:
    void began(stage::Node* node, void* data) { record("began", node, data); }
    void beganAfter(stage::Node* node, void* data) { record("beganAfter", node, data); }
    void drawing(stage::Node* node, void* data) { record("drawing", node, data); }
    void ended(stage::Node* node, void* data) { record("ended", node, data); }
    // Keeps the codes in order. In the undo test 1 comes with a push, 3 with a push that drops the
    // oldest picture, 2 with an undo and 0 with a clear.
    void undoChanged(stage::Node*, int code) { undoEvents.push_back(code); }
    void record(const char* what, stage::Node* node, void* data) {
        calls.push_back(what);
        // Both pointers are kept without a retain, so after the stroke a test may compare them but
        // must not read through lastTouch.
        lastNode = node;
        lastTouch = static_cast<stage::Touch*>(data);
    }
    std::vector<std::string> calls;
    std::vector<int> undoEvents;
    stage::Node* lastNode = nullptr;
    stage::Touch* lastTouch = nullptr;
};

// Claims every touch offered to it: shows whether the canvas let one through.
class Catcher : public stage::TouchDelegate {
public:
    bool onTouchBegan(stage::Touch*) override {
        ++offered;
        return true;
    }
    int offered = 0;
};

class RVCanvasPixels : public drawing_test::CanvasPixels {
protected:
    // The canvas stays at the scene's origin, so touch points equal canvas points until a test
    // moves it. The pen is an opaque white square: with the default side of 2 a tap lights 4
    // pixels.
    RVCanvas* makeCanvas(int w = 64, int h = 32, int penSide = 2) {
        RVCanvas* canvas = RVCanvas::create();
        canvas->setCanvasSize(w, h);
        RVPen* pen = RVPen::create(penPicture(penSide, penSide).c_str());
        canvas->setPen(pen);
        // The flags after the first turn on discard, smooth and tap-only mode, in that order, as
        // the tests below use them.
        canvas->setTouchDrawEnabled(true, false, false, false);
        scene_->addChild(canvas);
        return canvas;
    }
    static stage::RefPtr<stage::Image> picture(RVCanvas* canvas) {
        // getCanvasImageNew hands its reference to the caller; adopt takes it over, so the image
        // is freed with the RefPtr.
        return adopt(canvas->getCanvasImageNew());
    }
    /// What the canvas shows (picture plus a stroke in progress).
    stage::RefPtr<stage::Image> shown(RVCanvas* canvas) {
        // The image has the canvas's size and a transparent ground, so its pixels can be compared
        // with those of picture at the same coordinates.
        stage::Size size = canvas->getCanvasSize();
        return adopt(renderToImage(canvas, static_cast<int>(size.width), static_cast<int>(size.height),
                                   stage::Color4F(0, 0, 0, 0)));
    }
    // With a single point stroke sends no move, only the touch down and the touch up at the same
    // place.
    void tap(float x, float y) { stroke({Point(x, y)}); }
};

TEST_F(RVCanvasPixels, StrokeStampsLandEveryDrawStepFromTheTouchDown) {
    RVCanvas* canvas = makeCanvas();
    canvas->getPen()->setDrawStep(10);
    touch(TouchPhase::kBegan, 4, 16);
    // This is 4 from the first stamp, less than the step of 10, so no stamp lands. The distance
    // carries over, and the move to 29 then passes 14 and 24.
    touch(TouchPhase::kMoved, 8, 16);
    touch(TouchPhase::kMoved, 29, 16);
    // 2 x 2 stamps centred at x = 4, 14, 24 cover rows 15 and 16
    auto image = picture(canvas);
    EXPECT_EQ(litColumns(image.get(), 16), (std::vector<int>{3, 4, 13, 14, 23, 24}));
    EXPECT_EQ(litColumns(image.get(), 15), litColumns(image.get(), 16));
    EXPECT_EQ(litCount(image.get()), 12);
    EXPECT_TRUE(pixelNear(at(image.get(), 13, 16), Color4B(255, 255, 255, 255), 0));
    // 5 were left over at 29; 6 more pass the next stamp at 34. Ending at 35 adds none.
    touch(TouchPhase::kMoved, 35, 16);
    touch(TouchPhase::kEnded, 35, 16);
    EXPECT_EQ(litColumns(picture(canvas).get(), 16), (std::vector<int>{3, 4, 13, 14, 23, 24, 33, 34}));
    EXPECT_FALSE(canvas->isTouchDrawing());
}

TEST_F(RVCanvasPixels, HandlersSeeEveryPhaseWithTheCanvasAndTheTouch) {
    RVCanvas* canvas = makeCanvas();
    Listener listener;
    canvas->setOnTouchDrawBegan(&listener, STAGE_SELECTOR(stage::SEL_CallFuncND, Listener::began));
    // The null target here and in the next two calls keeps the one given with began, so all the
    // calls reach the listener.
    canvas->setOnTouchDrawBeganAfter(nullptr, STAGE_SELECTOR(stage::SEL_CallFuncND, Listener::beganAfter));
    canvas->setOnTouchDrawing(nullptr, STAGE_SELECTOR(stage::SEL_CallFuncND, Listener::drawing));
    canvas->setOnTouchDrawEnd(nullptr, STAGE_SELECTOR(stage::SEL_CallFuncND, Listener::ended));
    stroke({Point(4, 4), Point(20, 4), Point(30, 4)});
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"began", "beganAfter", "drawing", "drawing", "ended"}));
    EXPECT_EQ(listener.lastNode, canvas);
    EXPECT_NE(listener.lastTouch, nullptr);
}

TEST_F(RVCanvasPixels, ATapDrawsOneStampAndAnAutoRotatingPenDrawsItWhenTheTouchEnds) {
    struct Case {
        bool autoRotate;
        bool smooth;  // the stroke goes through the temp render
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "auto-rotate " << c.autoRotate << ", smooth " << c.smooth);
        RVCanvas* canvas = makeCanvas(64, 32, 4);
        canvas->setTouchDrawEnabled(true, false, c.smooth, false);
        canvas->getPen()->setPenAutoRotate(c.autoRotate);
        touch(TouchPhase::kBegan, 20, 16);
        // The plain pen stamps at once, 4 x 4 = 16 pixels. In the other two cases the picture
        // stays empty until the touch ends.
        EXPECT_EQ(litCount(picture(canvas).get()), c.autoRotate || c.smooth ? 0 : 16);
        touch(TouchPhase::kEnded, 20, 16);
        auto image = picture(canvas);
        // One 4 x 4 stamp about (20, 16), however it is turned.
        int count = 0;
        float sx = 0, sy = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (lit(image.get(), x, y)) {
                    ++count;
                    // The half takes the pixel's centre: an unturned stamp covers columns 18 to
                    // 21, whose centres average 20.
                    sx += static_cast<float>(x) + 0.5f;
                    sy += static_cast<float>(y) + 0.5f;
                }
        // A turned square can light a few more or fewer than 16 pixels, hence a range. The lower
        // bound also keeps the divisions below from dividing by zero.
        ASSERT_GE(count, 9);
        ASSERT_LE(count, 20);
        EXPECT_NEAR(sx / static_cast<float>(count), 20, 0.75);
        EXPECT_NEAR(sy / static_cast<float>(count), 16, 0.75);
        // The next case puts its canvas in the same place, so this one must not stay to take its
        // touches.
        canvas->removeFromParent();
    }
}

TEST_F(RVCanvasPixels, StampsCollectedInBatchModeReachThePictureWhenTheBatchEnds) {
    RVCanvas* canvas = makeCanvas();
    canvas->beginBatch();
    canvas->beginDraw();
    canvas->drawLine(Point(4, 8), Point(40, 8));
    canvas->endDraw();
    EXPECT_EQ(litCount(picture(canvas).get()), 0);  // still collected
    canvas->endBatch();
    std::vector<int> line;
    // Stamps at each x from 4 to 40 cover x - 1 and x, so the lit columns run from 3 to 40 without
    // a gap.
    for (int x = 3; x <= 40; ++x) line.push_back(x);
    EXPECT_EQ(litColumns(picture(canvas).get(), 8), line);
}

TEST_F(RVCanvasPixels, BatchFlushesWithoutAnOpenPassLandInTheCanvas) {
    // 247 stamps: two flushes of a hundred happen inside the line, the
    // rest when the batch ends; no pass is open around the draw.
    RVCanvas* canvas = makeCanvas(256, 16);
    canvas->beginBatch();
    canvas->drawLine(Point(4, 8), Point(250, 8));
    canvas->endBatch();
    std::vector<int> line;
    // The whole row is compared, because a flush that missed the canvas would leave a gap in the
    // line.
    for (int x = 3; x <= 250; ++x) line.push_back(x);
    EXPECT_EQ(litColumns(picture(canvas).get(), 8), line);
}

TEST_F(RVCanvasPixels, UndoWithLimitFourKeepsThePicturesBeforeTheLastFourStrokes) {
    RVCanvas* canvas = makeCanvas();
    Listener listener;
    canvas->setOnUndoChanged(&listener, STAGE_SELECTOR(stage::SEL_CallFuncNI, Listener::undoChanged));
    // With a null history the canvas keeps one of its own, read through getUndoArray below; a
    // shared history is passed in a later test.
    canvas->enableUndo(true, 4, nullptr);
    stage::test::LogCapture logs;
    std::vector<stage::RefPtr<stage::Image>> after;  // the picture after each stroke
    for (int i = 0; i < 5; ++i) {
        // The taps land at x = 6, 16, 26, 36 and 46, far enough apart that each adds 4 new pixels.
        tap(6.f + 10.f * static_cast<float>(i), 8);
        after.push_back(picture(canvas));
    }
    // Each stroke pushes the picture from before it. The fifth finds four kept and drops the
    // oldest, the empty one from before stroke 1, and reports 3 in place of 1.
    EXPECT_EQ(listener.undoEvents, (std::vector<int>{1, 1, 1, 1, 3}));
    EXPECT_TRUE(logs.contains("pushUndo: pop first: 4"));
    EXPECT_EQ(canvas->getUndoArray()->count(), 4u);

    listener.undoEvents.clear();
    // The canvas now holds after[4]; the four undos must bring back after[3] down to after[0].
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(canvas->undo());
        EXPECT_TRUE(samePixels(picture(canvas).get(), after[static_cast<size_t>(i)].get()));
    }
    // The empty picture was dropped by the fifth push, so undo stops here, one step short of an
    // empty canvas.
    EXPECT_EQ(litCount(picture(canvas).get()), 4);  // only stroke 1 is left
    EXPECT_FALSE(canvas->undo());
    EXPECT_FALSE(canvas->isUndoAble());
    EXPECT_EQ(listener.undoEvents, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(logs.contains("undo: undo: 4"));
    EXPECT_TRUE(logs.contains("undo: undo: 1"));

    // The restored picture is drawn on again, and shown, as usual.
    tap(60, 16);
    EXPECT_TRUE(lit(picture(canvas).get(), 6, 8));
    EXPECT_TRUE(lit(picture(canvas).get(), 60, 16));
    // Looks at the rendered node too: picture alone would not notice a sprite still drawing the
    // texture from before the undo.
    EXPECT_TRUE(lit(shown(canvas).get(), 6, 8));

    canvas->clearUndo(true);
    EXPECT_EQ(listener.undoEvents.back(), 0);
    EXPECT_FALSE(canvas->isUndoAble());
    canvas->enableUndo(false, 4, nullptr);
    EXPECT_FALSE(canvas->isEnableUndo());
}

TEST_F(RVCanvasPixels, AnUndonePictureIsWhatALostContextGivesBack) {
    RVCanvas* canvas = makeCanvas();
    canvas->enableUndo(true, 4, nullptr);
    tap(6, 8);
    auto first = picture(canvas);
    tap(30, 8);
    ASSERT_TRUE(canvas->undo());
    // The render textures are rebuilt as after a context re-creation: the
    // canvas must come back as it was undone to, not with the second tap.
    stage::RenderTexture::reloadAll();
    // first was read into an image before the second tap, so the reload cannot alter it.
    EXPECT_TRUE(samePixels(picture(canvas).get(), first.get()));
    tap(50, 8);  // and it is drawn on as usual
    EXPECT_TRUE(lit(picture(canvas).get(), 50, 8));
    EXPECT_TRUE(lit(picture(canvas).get(), 6, 8));
    // Column 30 belongs to the undone tap, which must not come back with the new stroke either.
    EXPECT_FALSE(lit(picture(canvas).get(), 30, 8));
}

TEST_F(RVCanvasPixels, CanvasesSharingAHistoryUndoTheNewestImageWhoeverPushedIt) {
    RVUndoImageArray* shared = RVUndoImageArray::create();
    RVCanvas* a = makeCanvas();
    RVCanvas* b = makeCanvas();
    // Moves b clear of a, which is 32 high, so that the taps at y = 10 and y = 110 each reach one
    // canvas.
    b->setPosition(0, 100);
    a->enableUndo(true, 4, shared);
    b->enableUndo(true, 4, shared);
    // The blue ground tells b's pictures from a's. The clear pushes nothing: the count after the
    // two taps is 2.
    b->clear(0, 0, 1, 1);
    tap(10, 10);   // a: pushes its empty picture
    tap(10, 110);  // b: pushes its blue picture
    EXPECT_EQ(shared->count(), 2u);

    ASSERT_TRUE(a->undo());  // b's picture comes back, on a
    EXPECT_TRUE(pixelNear(at(picture(a).get(), 40, 20), Color4B(0, 0, 255, 255), 0));
    // One entry is left, the picture a pushed first. Taking it empties the shared history, so a
    // cannot undo either.
    ASSERT_TRUE(b->undo());  // then a's empty one, on b
    EXPECT_EQ(litCount(picture(b).get()), 0);
    EXPECT_FALSE(a->isUndoAble());

    // An image of another size cannot be restored: it is dropped, the picture kept.
    RVCanvas* small = makeCanvas(32, 32);
    small->setPosition(0, 200);
    small->enableUndo(true, 4, shared);
    // Pushes a 32 x 32 picture as the newest entry, which the 64 x 32 canvas a then meets in its
    // undo.
    tap(5, 205);
    auto before = picture(a);
    stage::test::LogCapture logs;
    EXPECT_FALSE(a->undo());
    EXPECT_TRUE(logs.contains("does not fit"));
    EXPECT_TRUE(samePixels(picture(a).get(), before.get()));
    EXPECT_EQ(shared->count(), 0u);
}

TEST_F(RVCanvasPixels, StrokesStartOnlyInsideTheTouchRectangleUnlessOutsideIsAllowed) {
    Catcher below;
    // The catcher comes after the canvas in the dispatcher, so it is offered a touch only when the
    // canvas has not claimed it.
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&below, 10, true);
    RVCanvas* canvas = makeCanvas();
    canvas->setCustomizeTouchRect(stage::Rect(16, 0, 32, 32));
    struct Case {
        bool outside;
        float x;
        bool taken;
    } cases[] = {{false, 4, false}, {false, 20, true}, {true, 4, true}};
    // The rectangle spans x from 16 to 48, so 4 lies outside and 20 inside. The last case starts
    // at 4 again and is taken only because outside is allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outside << " " << c.x);
        canvas->clear(0, 0, 0, 0);
        below.offered = 0;
        canvas->setTouchDrawOutside(c.outside);
        // Starts at x, then leaves the rectangle to the right: it keeps drawing.
        stroke({Point(c.x, 16), Point(60, 16)});
        auto image = picture(canvas);
        // A refused stroke counts once, since only its touch down is offered through onTouchBegan.
        EXPECT_EQ(below.offered, c.taken ? 0 : 1);
        EXPECT_EQ(lit(image.get(), static_cast<int>(c.x), 16), c.taken);
        EXPECT_EQ(lit(image.get(), 60, 16), c.taken);
    }
    // The catcher lives on the stack, so the dispatcher must drop it before the test returns.
    stage::Director::getInstance()->getTouchDispatcher()->removeDelegate(&below);
}

TEST_F(RVCanvasPixels, OffsetAndFlipMoveTheStrokeInCanvasSpace) {
    RVCanvas* canvas = makeCanvas();
    canvas->setPosition(100, 100);
    canvas->setTouchDrawOffset(Point(2, 0));
    canvas->setTouchDrawFlipY(true);
    tap(110, 105);  // canvas point (10, 5) + (2, 0), then y = 32 - 5
    auto image = picture(canvas);
    // The stamp centred at (12, 27) covers columns 11 and 12 and rows 26 and 27; this is its upper
    // right pixel.
    EXPECT_TRUE(lit(image.get(), 12, 27));
    EXPECT_EQ(litCount(image.get()), 4);
}

TEST_F(RVCanvasPixels, DiscardModeShowsTheStrokeButNeverChangesThePicture) {
    RVCanvas* canvas = makeCanvas();
    canvas->clear(1, 0, 0, 1);
    canvas->setTouchDrawEnabled(true, true, false, false);
    auto before = picture(canvas);
    touch(TouchPhase::kBegan, 4, 16);
    touch(TouchPhase::kMoved, 40, 16);
    EXPECT_TRUE(samePixels(picture(canvas).get(), before.get()));
    // Column 20 lies on the stroke from 4 to 40: white over the red ground while the touch is
    // down, red again once it has ended.
    EXPECT_TRUE(pixelNear(at(shown(canvas).get(), 20, 16), Color4B(255, 255, 255, 255), 0));
    touch(TouchPhase::kEnded, 40, 16);
    EXPECT_TRUE(samePixels(picture(canvas).get(), before.get()));
    EXPECT_TRUE(pixelNear(at(shown(canvas).get(), 20, 16), Color4B(255, 0, 0, 255), 0));
}

TEST_F(RVCanvasPixels, TapOnlyModeDrawsOneStampForADrag) {
    RVCanvas* canvas = makeCanvas();
    canvas->setTouchDrawEnabled(true, false, false, true);
    stroke({Point(10, 10), Point(20, 10), Point(40, 20)});
    auto image = picture(canvas);
    // One 2 x 2 stamp at the touch down; neither the moves nor the end at (40, 20) add to it.
    EXPECT_EQ(litCount(image.get()), 4);
    EXPECT_TRUE(lit(image.get(), 10, 10));
}

TEST_F(RVCanvasPixels, SmoothStrokeRecordsDistinctPointsAndIsRedrawnThroughItsKeyPoints) {
    RVCanvas* canvas = makeCanvas();
    canvas->setTouchDrawEnabled(true, false, true, false);
    // Two points: the close move is not recorded, the stroke becomes a straight line.
    stroke({Point(4, 16), Point(6, 16), Point(30, 16)});
    EXPECT_EQ(canvas->getTouchDrawPoints(), (std::vector<Point>{Point(4, 16), Point(30, 16)}));
    EXPECT_EQ(canvas->getTouchDrawSmoothPoints(), canvas->getTouchDrawPoints());
    std::vector<int> line;
    for (int x = 3; x <= 30; ++x) line.push_back(x);
    EXPECT_EQ(litColumns(picture(canvas).get(), 16), line);

    // A corner: the key points are the ends and the sharpest turn.
    canvas->clear(0, 0, 0, 0);
    // The points climb to (22, 22) and fall back at the same slope, so that is the only turn; the
    // other inner points lie on straight runs and are left out of the key points.
    std::vector<Point> raw{Point(4, 4),   Point(10, 10), Point(16, 16), Point(22, 22),
                           Point(28, 16), Point(34, 10), Point(40, 4)};
    touch(TouchPhase::kBegan, raw[0].x, raw[0].y);
    for (size_t i = 1; i < raw.size(); ++i) touch(TouchPhase::kMoved, raw[i].x, raw[i].y);
    EXPECT_TRUE(lit(shown(canvas).get(), 28, 16));  // the raw stroke, in progress
    // Until the touch ends the smooth stroke is visible on the node only, since the raw line is to
    // be replaced by the curve.
    EXPECT_EQ(litCount(picture(canvas).get()), 0);
    touch(TouchPhase::kEnded, raw.back().x, raw.back().y);
    EXPECT_EQ(canvas->getTouchDrawSmoothPoints(),
              (std::vector<Point>{Point(4, 4), Point(22, 22), Point(40, 4)}));
    auto image = picture(canvas);
    EXPECT_TRUE(lit(image.get(), 22, 22));
    EXPECT_TRUE(lit(image.get(), 40, 4));
    EXPECT_FALSE(lit(image.get(), 28, 16));  // the smooth curve passes above the raw corner
}

TEST_F(RVCanvasPixels, EraserStrokeClearsWhereTheStampIsOpaque) {
    RVCanvas* canvas = makeCanvas();
    canvas->clear(1, 0, 0, 1);
    canvas->getPen()->setPenEraserMode(true);
    stroke({Point(4, 16), Point(30, 16)});
    auto image = picture(canvas);
    for (int x = 3; x <= 30; ++x) {
        EXPECT_TRUE(pixelNear(at(image.get(), x, 16), Color4B(0, 0, 0, 0), 0)) << x;
        EXPECT_TRUE(pixelNear(at(image.get(), x, 15), Color4B(0, 0, 0, 0), 0)) << x;
    }
    // These three pixels lie just outside the stroke: left of its first column 3, above its upper
    // row 16, and to the right of its last column 30. They must keep the red ground.
    EXPECT_TRUE(pixelNear(at(image.get(), 2, 16), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(pixelNear(at(image.get(), 20, 17), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(pixelNear(at(image.get(), 40, 16), Color4B(255, 0, 0, 255), 0));
    // Switching the mode off must restore normal drawing with the same pen: the next tap paints
    // white instead of clearing.
    canvas->getPen()->setPenEraserMode(false);
    tap(50, 10);
    EXPECT_TRUE(pixelNear(at(picture(canvas).get(), 50, 10), Color4B(255, 255, 255, 255), 0));
}

TEST_F(RVCanvasPixels, ResizingKeepsThePictureCentredAndTheSameSizeChangesNothing) {
    RVCanvas* canvas = makeCanvas();
    // An unusual blend function, so the check after the resize can tell whether it was carried
    // over.
    canvas->getCanvasSprite()->setBlendFunc(stage::BlendFunc{stage::kBlendDstAlpha, stage::kBlendZero});
    tap(10, 6);
    stage::RenderTexture* render = canvas->getRender();
    canvas->setCanvasSize(64, 32);
    // The same render object shows that nothing was rebuilt for an unchanged size.
    EXPECT_EQ(canvas->getRender(), render);
    canvas->setCanvasSize(96, 48);
    EXPECT_NE(canvas->getRender(), render);
    auto image = picture(canvas);
    ASSERT_EQ(image->getWidth(), 96);
    EXPECT_EQ(litCount(image.get()), 4);
    // Half of the growth goes to each side: (96 - 64) / 2 = 16 and (48 - 32) / 2 = 8, so (10, 6)
    // becomes (26, 14). The count of 4 shows that the picture was not scaled.
    EXPECT_TRUE(lit(image.get(), 26, 14));  // moved by (16, 8)
    EXPECT_EQ(canvas->getTouchRect(), stage::Rect(0, 0, 96, 48));
    EXPECT_EQ(canvas->getCanvasSprite()->getBlendFunc(),
              (stage::BlendFunc{stage::kBlendDstAlpha, stage::kBlendZero}));
    stage::test::LogCapture logs;
    canvas->setCanvasSize(0, 10);
    // A zero width is refused as a whole: the canvas keeps its former size and only logs the
    // attempt.
    EXPECT_EQ(canvas->getCanvasSize(), stage::Size(96, 48));
    EXPECT_TRUE(logs.contains("refused"));
}

TEST_F(RVCanvasPixels, DoublePenComposesBothPensIntoThePictureAtTheEnd) {
    RVCanvas* canvas = makeCanvas();
    RVPenDouble* pen =
        RVPenDouble::create(penPicture(4, 4).c_str(), 255, penPicture(2, 2, Color4B(255, 0, 0, 255)).c_str());
    canvas->setPen(pen);
    // The step equals the distance from 10 to 30, so exactly two stamps land, at the two points
    // checked below.
    pen->setDrawStep(20);
    touch(TouchPhase::kBegan, 10, 16);
    touch(TouchPhase::kMoved, 30, 16);
    // During the stroke the stamps show on the node only; the picture receives both pens together
    // at the touch up.
    EXPECT_EQ(litCount(picture(canvas).get()), 0);
    auto during = shown(canvas);
    EXPECT_TRUE(pixelNear(at(during.get(), 30, 16), Color4B(255, 0, 0, 255), 0));
    touch(TouchPhase::kEnded, 30, 16);
    auto image = picture(canvas);
    for (int x : {10, 30}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(pixelNear(at(image.get(), x, 16), Color4B(255, 0, 0, 255), 0));  // second pen on top
        // The 4 x 4 stamp about (10, 16) covers columns 8 to 11 and rows 14 to 17, so (8, 14) is
        // its corner, outside the red 2 x 2 square.
        EXPECT_TRUE(
            pixelNear(at(image.get(), x - 2, 14), Color4B(255, 255, 255, 255), 0));  // first pen around it
    }
    EXPECT_EQ(pen->getDrawContinuousLineRender(), nullptr);
    EXPECT_TRUE(stage::test::matchesGolden(image.get(), "framework/canvas_double_pen"));
}

TEST_F(RVCanvasPixels, CloneToCopiesThePictureUprightAndAClonedPen) {
    RVCanvas* source = makeCanvas();
    // The size and colour are changed so that the checks below can tell a clone of this pen from
    // the one makeCanvas gave the copy.
    source->getPen()->setPenSize(1.5f, 0);
    source->getPen()->setPenColor(stage::Color3B(0, 255, 0), 0);
    tap(10, 6);
    tap(50, 26);
    // Made only after the taps: it lies in the same place as source and could take touches meant
    // for it.
    RVCanvas* copy = makeCanvas();
    // A blue ground that the clone must replace entirely, not draw over.
    copy->clear(0, 0, 1, 1);
    source->cloneTo(copy);
    // Turned upside down, the stamps would lie at (10, 26) and (50, 6), so the comparison also
    // catches a flipped copy.
    EXPECT_TRUE(samePixels(picture(copy).get(), picture(source).get()));
    ASSERT_NE(copy->getPen(), source->getPen());
    EXPECT_FLOAT_EQ(copy->getPen()->getPenSize(0), 1.5f);
    EXPECT_EQ(copy->getPen()->getPenColor(0), stage::Color3B(0, 255, 0));
    source->setPen(nullptr);
    source->cloneTo(copy);
    // A source without a pen takes the pen away from the copy too, rather than leaving the old
    // one.
    EXPECT_EQ(copy->getPen(), nullptr);
}

TEST_F(RVCanvasPixels, ProgramDrawnSmoothLineMatchesItsReference) {
    RVCanvas* canvas = makeCanvas(64, 32, 4);
    canvas->getPen()->setPenColor(stage::Color3B(255, 128, 0), 0);
    canvas->getPen()->setPenOpacity(192, 0);
    canvas->beginDrawWithClear(0, 0, 0, 0);
    canvas->drawSmoothLine({Point(4, 4), Point(32, 26), Point(60, 4)}, 0);
    canvas->endDraw();
    auto image = picture(canvas);
    // lit asks for an alpha above 127, which the pen's opacity of 192 still meets.
    EXPECT_TRUE(lit(image.get(), 32, 26));
    EXPECT_TRUE(stage::test::matchesGolden(image.get(), "framework/canvas_smooth_line"));
}

TEST_F(RVCanvasPixels, RandomClearColoursComeFromThePalette) {
    RVCanvas* canvas = makeCanvas(8, 8);
    // A palette of one colour makes the random choice predictable.
    const stage::Color3B only[] = {{10, 200, 30}};
    canvas->setRandomCanvasColorArray(only, 1);
    canvas->clearWithRandomColor();
    EXPECT_TRUE(pixelNear(at(picture(canvas).get(), 4, 4), Color4B(10, 200, 30, 255), 1));
    canvas->releaseRandomCanvasColorArray();
    canvas->clearWithRandomColor();
    // Without the palette the colour cannot be foretold, so only full opacity is checked.
    EXPECT_EQ(at(picture(canvas).get(), 4, 4).a, 255);
}

}  // namespace
