/*
 * Carries a stroke from touch to stored picture. doTouchBegan saves an undo image, prepares the
 * renders and stamps the first point; doTouchMoved adds segments from lastPoint_; doTouchEnded
 * finishes the line. Pen drawing runs between beginDraw and endDraw, which choose a target from
 * the pen and stroke modes and remember it in openTargets_, so the two calls must be paired.
 * Two-pen, discard and smooth strokes gather in tempRender_ and are merged into render_ at the end
 * unless discarded; plain strokes go straight into render_. A size must be set first, since there
 * is no picture until then.
 */
#include "framework/drawing/RVCanvas.h"

#include "framework/drawing/RVPen.h"
#include "framework/drawing/RVPenDouble.h"
#include "framework/drawing/RVUndoImageArray.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/image/Image.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Renderer.h"
#include "stage/render/Texture2D.h"

using stage::Point;

namespace {

const char* const kLogTag = "RVUtils";

// The temp render lies above the picture so that an unfinished stroke shows on top of it before it
// is merged.
constexpr int kPictureZ = 0;
constexpr int kTempZ = 10;
constexpr int kPenRender1Z = 98;
constexpr int kPenRender2Z = 99;
constexpr int kPenZ = 100;

// Smoothed strokes record a point only once it is this far from the last one.
constexpr float kSmoothMinDistance = 5;

float directionDegrees(const Point& p, const Point& from) {
    return RVUtils::radianToDegree(RVUtils::twoPointRadianNormal(p, from));
}

// The key points of a recorded stroke: its ends and, each time the path has
// turned by more than 5 degrees after more than 10 points of travel, the
// sharpest corner since the last key point.
std::vector<Point> strokeKeyPoints(const std::vector<Point>& points) {
    size_t n = points.size();
    // Fewer than three points have no inner corner, so they are returned unchanged.
    if (n < 3) return points;
    std::vector<Point> keys{points[0]};
    Point anchor = points[0];
    float travelled = 0;
    bool hasReference = false;
    float reference = 0;
    size_t windowStart = 0;
    for (size_t i = 1; i < n; ++i) {
        // The last point is taken before the turn test, so the stroke's end is kept even when the
        // path did not turn.
        if (i == n - 1) {
            keys.push_back(points[i]);
            break;
        }
        travelled += points[i].distance(points[i - 1]);
        // The direction is taken from the anchor, not from the previous point, so jitter between
        // neighbouring points weighs less as the path moves away.
        float direction = directionDegrees(points[i], anchor);
        // The first point after a key point only sets the direction that later ones are compared
        // with.
        if (!hasReference) {
            windowStart = i;
            reference = direction;
            hasReference = true;
        } else if (RVUtils::subDegree(direction, reference) > 5 && travelled > 10) {
            float sharpest = 999;
            Point corner = points[i];
            // Tests the inner points of the window by the angle between their two neighbours,
            // where the smallest is the sharpest bend. With windowStart 1 and i 4, points 2 and 3
            // are tested. With i only one past windowStart the loop does not run and points[i]
            // itself becomes the key point.
            for (size_t j = windowStart; j + 2 <= i; ++j) {
                const Point& c = points[j + 1];
                float angle =
                    RVUtils::subDegree(directionDegrees(points[j], c), directionDegrees(points[j + 2], c));
                if (angle < sharpest) {
                    sharpest = angle;
                    corner = c;
                }
            }
            keys.push_back(corner);
            // The next search starts at the current point, not at the corner found behind it, and
            // needs more than 10 points of new travel before it can add another corner.
            anchor = points[i];
            travelled = 0;
            hasReference = false;
        }
    }
    return keys;
}

// Draws `texture` (a render texture's, rows bottom-up) upright and centred on
// `centre` into whatever render texture is open.
void drawPictureFlipped(stage::Texture2D* texture, const Point& centre) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    if (!sprite) return;
    sprite->setScaleY(-1);
    sprite->setPosition(centre);
    sprite->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
}

}  // namespace

RVCanvas* RVCanvas::create() { return stage::makeAutoreleased(new RVCanvas(), &RVCanvas::init); }

bool RVCanvas::init() {
    if (!Layer::init()) return false;
    RVUtils::randomize();
    return true;
}

RVCanvas::~RVCanvas() {
    // A pen kept elsewhere must not go on drawing into renders that die with the canvas.
    if (penRendersHandedOver_ && pen_) static_cast<RVPenDouble*>(pen_)->setPenRender(nullptr, nullptr);
    // Gives up only this canvas's reference; the images are not cleared here, so canvases sharing
    // the array keep their history.
    if (undoImages_) undoImages_->release();
}

// ---- Touches ---------------------------------------------------------------------

void RVCanvas::onEnter() {
    Layer::onEnter();
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchDrawPriority_,
                                                                              swallowsTouches_);
    registered_ = true;
}

void RVCanvas::onExit() {
    if (registered_) stage::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    registered_ = false;
    Layer::onExit();
}

bool RVCanvas::onTouchBegan(stage::Touch* touch) { return doTouchBegan(touch); }
void RVCanvas::onTouchMoved(stage::Touch* touch) { doTouchMoved(touch); }
void RVCanvas::onTouchEnded(stage::Touch* touch) { doTouchEnded(touch); }

Point RVCanvas::touchPoint(stage::Touch* touch) const {
    // The offset is added before the flip, so with flipping on a positive y offset lowers the
    // result: height 480, y 100 and offset 20 give 480 - 120 = 360.
    Point p = convertTouchToNodeSpace(touch) + touchDrawOffset_;
    if (touchDrawFlipY_) p.y = static_cast<float>(canvasHeight_) - p.y;
    return p;
}

bool RVCanvas::doTouchBegan(stage::Touch* touch) {
    if (!touchDrawEnabled_ || !touch) return false;
    Point p = touchPoint(touch);
    // The rectangle is tested against the point after offset and flip, that is, where the stroke
    // would draw and not where the finger is.
    if (!touchDrawOutside_ && !touchRect_.containsPoint(p)) return false;
    // Without a pen the touch is still taken, but touchDrawing_ stays false, which tells
    // doTouchEnded that no stroke was begun.
    if (!pen_) return true;
    touchDrawing_ = true;
    listener_.call(onBegan_, this, touch);
    // Saved before the first stamp, so undo brings back the picture without this stroke. The began
    // handler has already run, so what it drew into the picture is part of the saved state.
    if (isEnableUndo()) pushUndo();
    lastPoint_ = p;
    if (smoothStroke_) {
        touchDrawPoints_.clear();
        touchDrawSmoothPoints_.clear();
        touchDrawPoints_.push_back(p);
        // The stroke is drawn twice, raw and then smoothed; endContinuousLine restores this colour
        // so that the second drawing starts from the same one.
        pen_->backupPenColor();
    }
    // Must precede beginDraw, which looks at the pen's continuous-line state and at the renders
    // prepared here to choose its target.
    beginContinuousLine();
    beginDraw();
    drawPoint(lastPoint_);
    endDraw();
    listener_.call(onBeganAfter_, this, touch);
    return true;
}

void RVCanvas::doTouchMoved(stage::Touch* touch) {
    if (!touchDrawEnabled_ || !pen_ || tapOnly_ || !touch) return;
    Point p = touchPoint(touch);
    if (smoothStroke_) {
        // lastPoint_ is left alone, so small moves add up: from x 0, moves to 2 and 4 are skipped,
        // and a move to 6 draws one segment from 0 to 6.
        if (p.distance(lastPoint_) < kSmoothMinDistance) return;
        touchDrawPoints_.push_back(p);
    }
    beginDraw();
    drawLine(lastPoint_, p);
    endDraw();
    lastPoint_ = p;
    listener_.call(onDrawing_, this, touch);
}

void RVCanvas::doTouchEnded(stage::Touch* touch) {
    // A touch taken while there was no pen began no stroke, so there is none to end.
    if (!touchDrawEnabled_ || !pen_ || !touchDrawing_) return;
    // The stroke is merged before the end handler is called, so the handler finds the finished
    // picture, while isTouchDrawing still returns true.
    endContinuousLine();
    listener_.call(onEnd_, this, touch);
    touchDrawing_ = false;
}

// ---- Strokes ----------------------------------------------------------------------

void RVCanvas::beginContinuousLine() {
    bool doublePen = pen_->isDoublePen();
    if (doublePen) {
        // Made with the first two-pen stroke and reused by later ones until dropPenRenders removes
        // them on a change of pen or size.
        if (!penRender1_) {
            penRender1_ = makeRender();
            penRender2_ = makeRender();
            if (penRender1_ && penRender2_) {
                // Kept hidden between passes because endDraw copies their content into
                // tempRender_, which is what shows on screen.
                penRender1_->setVisible(false);
                penRender2_->setVisible(false);
                addChild(penRender1_, kPenRender1Z);
                addChild(penRender2_, kPenRender2Z);
            } else {
                // The pair is used whole or not at all; later code tests penRender1_ alone and
                // relies on penRender2_ being set with it.
                penRender1_ = penRender2_ = nullptr;
            }
        }
        if (penRender1_) {
            // Both may still hold the previous stroke.
            penRender1_->clear(0, 0, 0, 0);
            penRender2_->clear(0, 0, 0, 0);
            static_cast<RVPenDouble*>(pen_)->setPenRender(penRender1_, penRender2_);
            penRendersHandedOver_ = true;
        }
    }
    if (doublePen || discardStroke_ || smoothStroke_) {
        if (!tempRender_) makeTempRender();
        if (tempRender_) {
            tempRender_->clear(0, 0, 0, 0);
            // Visibility also serves as the mark that this stroke uses the temp render:
            // endContinuousLine reads it to decide whether there is something to merge.
            tempRender_->setVisible(true);
        }
    }
    pen_->beginDrawContinuousLine();
}

void RVCanvas::endContinuousLine() {
    bool tempShown = tempRender_ && tempRender_->isVisible();
    bool doublePen = pen_->isDoublePen();
    if (tempShown && smoothStroke_ && !discardStroke_) {
        // The smoothed stroke replaces the raw one.
        pen_->restorePenColor();
        touchDrawSmoothPoints_ = strokeKeyPoints(touchDrawPoints_);
        // Ending and beginning the line again lets the pen draw the key points as a new stroke,
        // not as a continuation of the raw one.
        pen_->endDrawContinuousLine();
        pen_->beginDrawContinuousLine();
        // The pen renders gather stamps over the whole stroke, so the raw stroke would return with
        // the next endDraw if they were not emptied as well.
        if (doublePen && penRendersHandedOver_) {
            penRender1_->clear(0, 0, 0, 0);
            penRender2_->clear(0, 0, 0, 0);
        }
        tempRender_->clear(0, 0, 0, 0);
        beginDraw();
        pen_->drawSmoothLine(touchDrawSmoothPoints_, 0);
        endDraw();
    }
    // An auto-rotating pen that never moved stamps now; doing it before the
    // commit lets that stamp reach the picture in the temp-render modes too.
    if (pen_->isPenAutoRotate()) {
        // endDraw closes the target recorded here, so it does not matter if ending the line
        // changes what the pen reports in between.
        beginDraw();
        pen_->endDrawContinuousLine();
        endDraw();
    } else {
        pen_->endDrawContinuousLine();
    }
    if (tempShown) {
        // A discarded stroke was visible while the finger was down but is never copied into the
        // picture. The copy has to come before hiding, because visiting an invisible node draws
        // nothing.
        if (!discardStroke_ && render_) {
            render_->begin();
            tempRender_->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
            render_->end();
        }
        tempRender_->setVisible(false);
    }
    // Takes the renders back from the pen, so that a beginDraw between strokes does not pick them
    // as its target.
    if (doublePen && penRendersHandedOver_) {
        static_cast<RVPenDouble*>(pen_)->setPenRender(nullptr, nullptr);
        penRendersHandedOver_ = false;
    }
}

// ---- Set-up ----------------------------------------------------------------------------

stage::RenderTexture* RVCanvas::makeRender() const {
    stage::RenderTexture* render = stage::RenderTexture::create(canvasWidth_, canvasHeight_);
    // The result has no parent yet: the caller must add it to the scene graph to keep it. Null is
    // returned on failure, and callers have to check for it.
    if (!render) return nullptr;
    render->getTexture()->setAntiAliasTexParameters();
    render->clear(0, 0, 0, 0);
    // Half sizes are whole numbers, so 101 x 75 is centred on 50, 37. The resize and clone code
    // halves sizes in the same way.
    render->setPosition(static_cast<float>(canvasWidth_ / 2), static_cast<float>(canvasHeight_ / 2));
    return render;
}

void RVCanvas::makeTempRender() {
    // Also called after a resize, to swap the old render for one of the new size. If that fails,
    // tempRender_ stays null, which the drawing code tests for.
    if (tempRender_) removeChild(tempRender_, true);
    tempRender_ = makeRender();
    if (!tempRender_) return;
    tempRender_->setVisible(false);
    addChild(tempRender_, kTempZ);
}

void RVCanvas::dropPenRenders() {
    // The pen must let go of the renders before they are removed below, or it would keep pointers
    // to destroyed nodes.
    if (penRendersHandedOver_ && pen_ && pen_->isDoublePen()) {
        static_cast<RVPenDouble*>(pen_)->setPenRender(nullptr, nullptr);
    }
    penRendersHandedOver_ = false;
    if (penRender1_) removeChild(penRender1_, true);
    if (penRender2_) removeChild(penRender2_, true);
    penRender1_ = penRender2_ = nullptr;
}

void RVCanvas::setCanvasSize(int width, int height) {
    if (width == canvasWidth_ && height == canvasHeight_) return;
    if (width < 1 || height < 1 || width > stage::Image::kMaxSide || height > stage::Image::kMaxSide) {
        stage::log(stage::kLogWarn, "RVCanvas", "canvas size %d x %d refused", width, height);
        return;
    }
    int oldWidth = canvasWidth_;
    int oldHeight = canvasHeight_;
    // makeRender reads these members, so they change before the call and are put back if it fails,
    // leaving size and picture as they were.
    canvasWidth_ = width;
    canvasHeight_ = height;
    stage::RenderTexture* fresh = makeRender();
    if (!fresh) {
        canvasWidth_ = oldWidth;
        canvasHeight_ = oldHeight;
        stage::log(stage::kLogWarn, "RVCanvas", "no picture of %d x %d", width, height);
        return;
    }
    // A rectangle set by the caller survives the resize; otherwise the whole new canvas accepts
    // touches.
    if (!customTouchRect_) {
        touchRect_ = stage::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    }
    setContentSize(stage::Size(static_cast<float>(width), static_cast<float>(height)));

    // The old picture is held on to and drawn, upright and centred, into the new one.
    stage::RefPtr<stage::RenderTexture> old(render_);
    if (render_) removeChild(render_, true);
    render_ = fresh;
    addChild(render_, kPictureZ);
    if (old) {
        // Blending chosen through getCanvasSprite would otherwise be lost with the old render.
        render_->getSprite()->setBlendFunc(old->getSprite()->getBlendFunc());
        render_->begin();
        // The picture is centred, not scaled: 100 x 100 drawn into 200 x 200 covers 50 to 150 on
        // both axes, and a smaller canvas cuts the edges off.
        drawPictureFlipped(old->getTexture(),
                           Point(static_cast<float>(width / 2), static_cast<float>(height / 2)));
        render_->end();
    }
    if (tempRender_) makeTempRender();
    // Per-pen renders are made again at the new size with the next two-pen stroke.
    dropPenRenders();
}

stage::Size RVCanvas::getCanvasSize() const {
    return stage::Size(static_cast<float>(canvasWidth_), static_cast<float>(canvasHeight_));
}

void RVCanvas::setPen(RVPen* pen) {
    // Setting the same pen again must do nothing, since removing it below could destroy it before
    // it is added back.
    if (pen == pen_) return;
    if (pen_) {
        // Needs pen_ to be still the old pen, so it comes before the removal and the assignment.
        dropPenRenders();
        removeChild(pen_, true);
    }
    pen_ = pen;
    if (pen_) addChild(pen_, kPenZ);
}

void RVCanvas::setTouchDrawEnabled(bool enabled, bool discardStroke, bool smoothStroke, bool tapOnly) {
    // If discard and smooth are both set, discard wins: endContinuousLine skips the smoothing and
    // the stroke is not merged.
    touchDrawEnabled_ = enabled;
    discardStroke_ = discardStroke;
    smoothStroke_ = smoothStroke;
    tapOnly_ = tapOnly;
}

void RVCanvas::setCustomizeTouchRect(const stage::Rect& rect) {
    touchRect_ = rect;
    customTouchRect_ = true;
}

void RVCanvas::setOnTouchDrawBegan(stage::Ref* target, stage::SEL_CallFuncND handler) {
    listener_.assign(onBegan_, handler, target);
}

void RVCanvas::setOnTouchDrawBeganAfter(stage::Ref* target, stage::SEL_CallFuncND handler) {
    listener_.assign(onBeganAfter_, handler, target);
}

void RVCanvas::setOnTouchDrawing(stage::Ref* target, stage::SEL_CallFuncND handler) {
    listener_.assign(onDrawing_, handler, target);
}

void RVCanvas::setOnTouchDrawEnd(stage::Ref* target, stage::SEL_CallFuncND handler) {
    listener_.assign(onEnd_, handler, target);
}

void RVCanvas::setOnUndoChanged(stage::Ref* target, stage::SEL_CallFuncNI handler) {
    listener_.assign(onUndoChanged_, handler, target);
}

void RVCanvas::doEventUndoChanged(int code) { listener_.call(onUndoChanged_, this, code); }

void RVCanvas::setRandomCanvasColorArray(const stage::Color3B* colors, int count) {
    if (!colors || count < 1) {
        randomCanvasColors_.clear();
        return;
    }
    randomCanvasColors_.assign(colors, colors + count);
}

void RVCanvas::releaseRandomCanvasColorArray() { randomCanvasColors_.clear(); }

// ---- Drawing by program -------------------------------------------------------------------

void RVCanvas::clear(float r, float g, float b, float a) {
    if (render_) render_->clear(r, g, b, a);
}

void RVCanvas::clearWithRandomColor() {
    if (!randomCanvasColors_.empty()) {
        const stage::Color3B& c = randomCanvasColors_[static_cast<size_t>(
            RVUtils::randomInt(static_cast<int>(randomCanvasColors_.size())))];
        // Bytes become channels in 0..1, so 51 gives 0.2 and 255 gives 1.
        clear(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1);
        return;
    }
    stage::Random48& random = stage::Random48::shared();
    // Separate statements fix the order in which the channels are drawn; C++ leaves the evaluation
    // order of function arguments open.
    float r = random.nextFloat();
    float g = random.nextFloat();
    float b = random.nextFloat();
    clear(r, g, b, 1);
}

void RVCanvas::beginDraw() {
    // kNone is pushed as well, so a pass without a pen still has an entry for its endDraw to
    // remove.
    DrawTarget target = DrawTarget::kNone;
    if (pen_) {
        if (pen_->isDoublePen() && pen_->isDrawContinuousLine() && penRendersHandedOver_) {
            // Each pen begins its own render.
            penRender1_->setVisible(true);
            penRender2_->setVisible(true);
            target = DrawTarget::kPenRenders;
        } else if ((discardStroke_ || smoothStroke_) && pen_->isDrawContinuousLine() && tempRender_) {
            tempRender_->begin();
            target = DrawTarget::kTemp;
        } else if (render_) {
            render_->begin();
            target = DrawTarget::kPicture;
        }
    }
    // endDraw closes what this pass opened, even if the modes changed meanwhile.
    openTargets_.push_back(target);
}

void RVCanvas::endDraw() {
    // An endDraw without a matching beginDraw does nothing.
    if (openTargets_.empty()) return;
    DrawTarget target = openTargets_.back();
    openTargets_.pop_back();
    switch (target) {
        case DrawTarget::kPenRenders:
            if (tempRender_) {
                // Rebuilt from nothing in each pass, because the pen renders hold the whole stroke
                // so far; drawing them over the earlier copy would make translucent parts denser
                // with every move.
                tempRender_->beginWithClear(0, 0, 0, 0);
                penRender1_->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
                penRender2_->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
                tempRender_->end();
            }
            penRender1_->setVisible(false);
            penRender2_->setVisible(false);
            break;
        case DrawTarget::kTemp:
            tempRender_->end();
            break;
        case DrawTarget::kPicture:
            render_->end();
            break;
        case DrawTarget::kNone:
            break;
    }
}

void RVCanvas::beginDrawWithClear(float r, float g, float b, float a) {
    // Clears the picture itself, even when the pass opened next draws into the temp or pen
    // renders.
    clear(r, g, b, a);
    beginDraw();
}

template <class Draw>
void RVCanvas::drawInPass(Draw draw) {
    if (!pen_) return;
    // Stamps (and the batch flushes every hundred stamps) go into the
    // canvas even when the caller opened no pass, never into whatever
    // target happens to be current.
    bool own = openTargets_.empty();
    // The stack is looked at once, before beginDraw adds an entry; testing it again after the draw
    // would find it filled and leave the pass open.
    if (own) beginDraw();
    draw();
    if (own) endDraw();
}

void RVCanvas::drawPoint(const Point& p) {
    // A line from a point to itself gives a single dot, as for a tap.
    drawInPass([&] { pen_->drawLine(p, p); });
}

void RVCanvas::drawLine(const Point& p0, const Point& p1) {
    drawInPass([&] { pen_->drawLine(p0, p1); });
}

void RVCanvas::drawBezier(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    drawInPass([&] { pen_->drawBezier(p0, p1, p2, p3); });
}

void RVCanvas::drawSmoothLine(const std::vector<Point>& points, float factor) {
    drawInPass([&] { pen_->drawSmoothLine(points, factor); });
}

void RVCanvas::drawSprite(stage::Sprite* sprite, const Point& p) {
    if (!sprite || !render_) return;
    // Keeps the sprite alive while it is added and removed below, even if the canvas would hold
    // the last reference.
    stage::RefPtr<stage::Sprite> held(sprite);
    bool adopted = sprite->getParent() == nullptr;
    sprite->setPosition(p);
    // A sprite without a parent joins the canvas just for this drawing and is removed without
    // clean-up, so its actions are not stopped. One that has a parent stays there, but keeps the
    // new position.
    if (adopted) addChild(sprite);
    // Goes straight into the picture, so it needs no pen and ignores the discard and smooth modes.
    render_->begin();
    sprite->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
    render_->end();
    if (adopted) removeChild(sprite, false);
}

void RVCanvas::beginBatch() {
    if (pen_) pen_->beginBatchMode();
}

void RVCanvas::endBatch() {
    if (!pen_) return;
    // The last collected stamps must land on the canvas, not on whatever
    // target happens to be current.
    beginDraw();
    pen_->endBatchMode();
    endDraw();
}

void RVCanvas::beginRenderVisit() {
    if (render_) render_->begin();
}

void RVCanvas::endRenderVisit(bool keepPicture) {
    // An end without an open begin is ignored, and then no copy is kept either.
    if (!render_ || !render_->isDrawing()) return;
    render_->end();
    if (keepPicture) render_->keepPicture();
}

stage::Sprite* RVCanvas::getCanvasSprite() const { return render_ ? render_->getSprite() : nullptr; }

stage::Image* RVCanvas::getCanvasImageNew() { return render_ ? render_->newImage(true) : nullptr; }

void RVCanvas::cloneTo(RVCanvas* other) {
    if (!other || other == this) return;
    if (render_ && other->render_) {
        // Sizes may differ: the picture is centred at its own scale and cut at the other canvas's
        // edges. Undo history and stroke modes are not carried over.
        other->render_->beginWithClear(0, 0, 0, 0);
        drawPictureFlipped(render_->getTexture(), Point(static_cast<float>(other->canvasWidth_ / 2),
                                                        static_cast<float>(other->canvasHeight_ / 2)));
        other->render_->end();
    }
    other->setPen(pen_ ? pen_->clone() : nullptr);
}

// ---- Undo ------------------------------------------------------------------------------------

void RVCanvas::enableUndo(bool enable, unsigned int limit, RVUndoImageArray* array) {
    // With a limit of 0, undo counts as enabled but pushUndo records nothing.
    undoLimit_ = limit;
    if (!enable) {
        releaseUndoTextures();
        return;
    }
    if (array) {
        // Retained before the old array is released, so passing the array already in use does not
        // destroy it.
        array->retain();
        if (undoImages_) undoImages_->release();
        undoImages_ = array;
    } else if (undoImages_) {
        // Empties the history for canvases that share this array too.
        undoImages_->clear();
    } else {
        undoImages_ = RVUndoImageArray::create();
        undoImages_->retain();
    }
}

bool RVCanvas::isUndoAble() const { return undoImages_ && !undoImages_->empty(); }

void RVCanvas::pushUndo() {
    if (!undoImages_ || undoLimit_ == 0) return;
    // The picture is read first, so a failed read does not cost the oldest state.
    stage::Image* image = render_ ? render_->newImage(false) : nullptr;
    if (!image) {
        stage::log(stage::kLogDebug, kLogTag, "%s: %s", "pushUndo", "get render image failed.");
        return;
    }
    bool dropped = false;
    // A loop, because the count can be well over the limit after the limit was lowered or when a
    // sharing canvas has a larger one. With limit 3 and 5 images, three are dropped and the push
    // brings the count back to 3.
    while (undoImages_->count() >= undoLimit_ && !undoImages_->empty()) {
        stage::log(stage::kLogDebug, kLogTag, "%s: %s %d", "pushUndo",
                   "pop first:", static_cast<int>(undoImages_->count()));
        undoImages_->popFront();
        dropped = true;
    }
    undoImages_->pushBack(image);
    // newImage gave this method a reference of its own; from here on the array keeps the image.
    image->release();
    doEventUndoChanged(dropped ? kUndoPushedDroppingOldest : kUndoPushed);
}

bool RVCanvas::undo() {
    if (!isUndoAble()) return false;
    stage::log(stage::kLogDebug, kLogTag, "%s: %s %d", "undo",
               "undo:", static_cast<int>(undoImages_->count()));
    // Held so that the image outlives its removal from the array.
    stage::RefPtr<stage::Image> image(undoImages_->back());
    // Sizes can differ when the canvas was resized after the push or when a canvas of another size
    // shares the array.
    if (!render_ || image->getWidth() != render_->getPixelsWide() ||
        image->getHeight() != render_->getPixelsHigh()) {
        // A picture of another size would corrupt the texture; it cannot be restored here.
        stage::log(stage::kLogWarn, "RVCanvas", "undo image %d x %d does not fit the picture, dropped",
                   image->getWidth(), image->getHeight());
        // Dropped although nothing was restored, so the next undo reaches the older image instead
        // of failing on this one again.
        undoImages_->popBack();
        doEventUndoChanged(kUndoUndone);
        return false;
    }
    // In place: the texture, its framebuffer and its parameters stay, and
    // the restored image becomes the kept copy (no read-back).
    render_->restorePicture(image);
    render_->getTexture()->setTexParameters(stage::Texture2D::TexParams{});
    undoImages_->popBack();
    doEventUndoChanged(kUndoUndone);
    return true;
}

void RVCanvas::clearUndo(bool report) {
    if (undoImages_) undoImages_->clear();
    if (report) doEventUndoChanged(kUndoCleared);
}

void RVCanvas::releaseUndoTextures() {
    if (!undoImages_) return;
    // Sharing canvases find their history emptied but keep the array. With undoImages_ null,
    // isEnableUndo turns false and new strokes save no image.
    undoImages_->clear();
    undoImages_->release();
    undoImages_ = nullptr;
}
