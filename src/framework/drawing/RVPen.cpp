/*
 * Turns lines, Bezier curves and smoothed point lists into evenly spaced stamps of one sprite. A
 * draw call opens a pass and cuts its path into straight pieces for segmentLine, which calls
 * stamp() at each step; stamp() places, colours and rotates a sprite, then draws it at once or
 * leaves it in the batch. The last stamp position, the pending flags and the depth counter link
 * the passes: outside a stroke a new pass starts afresh, while between beginDrawContinuousLine and
 * endDrawContinuousLine the spacing carries on. Batch mode has to be closed with endBatchMode,
 * which draws the stamps still collected.
 */
#include "framework/drawing/RVPen.h"

#include <algorithm>
#include <cmath>

#include "framework/utils/RVUtils.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/nodes/SpriteBatchNode.h"
#include "stage/render/Renderer.h"
#include "stage/render/Texture2D.h"

using stage::Point;

namespace {

// A pass opened outside a stroke starts its path here, far from any point.
const Point kNoPoint(-99999, -99999);

// The node rotation (clockwise degrees) that turns a stamp from `from` toward `to`.
float rotationToward(const Point& from, const Point& to) {
    return -RVUtils::radianToDegree(RVUtils::twoPointRadianNormal(to, from));
}

// Control points of p1 between p0 and p2 for a smooth curve through them.
void controlPoints(const Point& p0, const Point& p1, const Point& p2, float factor, Point& first,
                   Point& second) {
    // k is the length of the handle between the two controls, as a share of the distance from p0
    // to p2. A nonzero factor is used as it is; 0 takes k from the angle at p1.
    double k = factor;
    if (factor == 0) {
        float a = RVUtils::subDegree(RVUtils::radianToDegree(RVUtils::twoPointRadianNormal(p0, p1)),
                                     RVUtils::radianToDegree(RVUtils::twoPointRadianNormal(p2, p1)));
        if (a <= 15) {
            k = 0;
        } else if (a >= 135) {
            k = 1.0 / 3;
        } else {
            k = (a - 15) / 90.0 / 3;
        }
    }
    double d1 = std::hypot(static_cast<double>(p1.x) - p0.x, static_cast<double>(p1.y) - p0.y);
    double d2 = std::hypot(static_cast<double>(p2.x) - p1.x, static_cast<double>(p2.y) - p1.y);
    // Three equal points have no direction: their controls are the point itself.
    double t = d1 + d2 > 0 ? k * d1 / (d1 + d2) : 0;
    // The handle runs through p1 parallel to the line p0-p2 and is split in the ratio d1 to d2, so
    // the curve has no kink at p1. With p0 (0,0), p1 (30,40), p2 (60,0) and k 0.3, both distances
    // are 50, t is 0.15, and the controls are (21,40) and (39,40).
    double ax = static_cast<double>(p0.x) - p2.x;
    double ay = static_cast<double>(p0.y) - p2.y;
    first = Point(static_cast<float>(p1.x + t * ax), static_cast<float>(p1.y + t * ay));
    second = Point(static_cast<float>(p1.x - (k - t) * ax), static_cast<float>(p1.y - (k - t) * ay));
}

// Drops the fraction, then limits to a byte: 15.5 gives 15.
uint8_t channel(double value) { return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255)); }

}  // namespace

RVPen* RVPen::create(const char* file) {
    return stage::makeAutoreleased(new RVPen(), &RVPen::initWithFile, file);
}

bool RVPen::initWithFile(const char* file) {
    if (!Node::init()) return false;
    if (!file || !*file) {
        stage::log(stage::kLogWarn, "RVPen", "no pen image");
        return false;
    }
    batchNode_ = stage::SpriteBatchNode::create(file, kBatchCapacity);
    if (!batchNode_) {
        stage::log(stage::kLogWarn, "RVPen", "pen image %s does not load", file);
        return false;
    }
    // Shares the batch's texture, because a sprite batch draws its children with a single texture
    // and this sprite becomes one of them in batch mode.
    stampSprite_ = stage::Sprite::createWithTexture(batchNode_->getTexture());
    if (!stampSprite_) return false;
    // The pen needs its own reference: batch mode takes the sprite out of one parent before adding
    // it to the other, and the destructor gives this reference back.
    stampSprite_->retain();
    batchNode_->setVisible(false);
    stampSprite_->setVisible(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    addChild(batchNode_, 0);
    addChild(stampSprite_, 0);
    // Keeps the ordinary scene traversal from drawing the pen. Stamps appear only because stamp()
    // and flushBatch() visit the sprite or the batch node directly.
    setVisible(false);
    fileName_ = file;
    return true;
}

RVPen::~RVPen() {
    if (stampSprite_) stampSprite_->release();
}

// ---- Drawing passes ---------------------------------------------------------------

void RVPen::beginDraw() {
    // Inside a stroke with a render set, every pass opens that render itself; without one, the
    // stamps go to whatever target is already open.
    if (continuousLineRender_ && drawingContinuousLine_) continuousLineRender_->begin();
    batchNode_->setVisible(true);
    stampSprite_->setVisible(true);
    beginDrawStep();
}

void RVPen::endDraw() {
    if (continuousLineRender_ && drawingContinuousLine_) continuousLineRender_->end();
    batchNode_->setVisible(false);
    stampSprite_->setVisible(false);
    --drawDepth_;
}

void RVPen::beginDrawStep() {
    // Only the outermost level resets the path. A stroke already holds depth 1, so a drawLine
    // inside it goes from 1 to 2 and back and keeps lastPoint_; a lone drawLine goes from 0 to 1
    // and starts anew.
    if (drawDepth_++ == 0) {
        lastPoint_ = kNoPoint;
        firstPointPending_ = true;
    }
}

void RVPen::beginDrawContinuousLine() {
    drawingContinuousLine_ = true;
    // An auto-rotating pen can't turn its first stamp until it knows a direction, so that stamp is
    // owed until the path moves or the stroke ends.
    firstStampPending_ = autoRotate_;
    drawDepth_ = 0;
    beginDrawStep();
}

void RVPen::endDrawContinuousLine() {
    // Still set only when no segment reached a full draw step. This must run before
    // drawingContinuousLine_ is cleared, or beginDraw would not open the stroke's render; the
    // stroke's depth of 1 also keeps lastPoint_ from being reset.
    if (firstStampPending_) {
        // An auto-rotating pen that never moved has no direction: turn it
        // toward a random point just up and to the right.
        beginDraw();
        // One draw per statement (argument order is each compiler's own); y first, as always.
        const float up = static_cast<float>(RVUtils::randomInt(10));
        const float right = static_cast<float>(RVUtils::randomInt(10));
        Point toward = lastPoint_ + Point(right, up);
        firstStampPending_ = false;
        stamp(lastPoint_, lastPoint_, toward);
        endDraw();
    }
    firstStampPending_ = false;
    drawingContinuousLine_ = false;
    --drawDepth_;
}

void RVPen::drawLine(const Point& p0, const Point& p1) {
    beginDraw();
    segmentLine(p0, p1);
    endDraw();
}

void RVPen::drawBezier(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    beginDraw();
    segmentBezier(p0, p1, p2, p3);
    endDraw();
}

void RVPen::drawQuadraticBezier(const Point& p0, const Point& control, const Point& p2) {
    beginDraw();
    segmentQuadraticBezier(p0, control, p2);
    endDraw();
}

// ---- Paths ---------------------------------------------------------------------------

bool RVPen::segmentLine(const Point& p0, const Point& p1) {
    // Past the first point, p0 is ignored and the segment starts at the last stamp. With step 4, a
    // first line from 0 to 10 stamps at 0, 4 and 8; going on to 15 measures from 8 and stamps at
    // 12.
    Point start = lastPoint_;
    if (firstPointPending_) {
        start = p0;
        lastPoint_ = p0;
    }
    float d = start.distance(p1);
    float step = static_cast<float>(drawStep_);
    // A zero distance ends up here because drawStep_ is at least 1, so the division by d in the
    // other branch never meets 0.
    if (d < step) {
        // Too short: wait until the path has gone one step further.
        if (!firstPointPending_) return false;
        // A first segment this short, such as a tap with equal ends, still leaves one mark at p1.
        // An auto-rotating pen only remembers the point, and within a stroke stamps it later.
        if (!autoRotate_) stamp(p1, lastPoint_, p1);
        lastPoint_ = p1;
    } else {
        // Starting at 0 stamps the path's first point too. Later segments start one step on, since
        // their start already has its stamp, and so does an auto-rotating pen, whose first stamp
        // is made inside the loop.
        float s = firstPointPending_ && !autoRotate_ ? 0 : step;
        for (; s <= d; s += step) {
            Point q = start + (p1 - start) * (s / d);
            // The owed stamp goes at the start, turned toward the first new position.
            if (firstStampPending_) {
                firstStampPending_ = false;
                stamp(start, start, q);
            }
            stamp(q, lastPoint_, q);
            lastPoint_ = q;
        }
    }
    firstPointPending_ = false;
    return true;
}

void RVPen::segmentBezier(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    // The length of the control polygon, which is never shorter than the curve, sets the number of
    // pieces: 100 gives 25. Below 4 there are none and the curve becomes one straight segment to
    // p3.
    int length = static_cast<int>(p0.distance(p1) + p1.distance(p2) + p2.distance(p3));
    int n = length / 4;
    Point previous = p0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        float u = 1 - t;
        Point q = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
        // The first round has t 0 and passes p0 itself, which lets a new path stamp its start.
        // Afterwards segmentLine works from lastPoint_, so pieces shorter than the draw step add
        // up until a stamp is due.
        if (segmentLine(previous, q)) previous = q;
    }
    segmentLine(previous, p3);
}

void RVPen::segmentQuadraticBezier(const Point& p0, const Point& control, const Point& p2) {
    // Raises the quadratic curve to a cubic of exactly the same shape. With p0 (0,0), control
    // (30,60) and p2 (60,0), the cubic controls are (20,40) and (40,40).
    Point c1 = p0 + (control - p0) * (2.0f / 3.0f);
    Point c2 = c1 + (p2 - p0) / 3.0f;
    segmentBezier(p0, c1, c2, p2);
}

void RVPen::drawSmoothLine(const std::vector<Point>& points, float factor) {
    size_t n = points.size();
    if (n == 0) return;
    if (n == 1) {
        // A segment of no length, which leaves a single dot.
        drawLine(points[0], points[0]);
        return;
    }
    if (n == 2) {
        drawLine(points[0], points[1]);
        return;
    }
    // Equal first and last points mark a closed shape. In both cases first[i] is the control on
    // the side of the previous point and second[i] the one on the side of the next.
    if (points.front() != points.back()) {
        // Open: controls for the interior points only.
        std::vector<Point> first(n), second(n);
        for (size_t i = 1; i + 1 < n; ++i)
            controlPoints(points[i - 1], points[i], points[i + 1], factor, first[i], second[i]);
        // The end points have no controls of their own, so the two outer pieces are quadratic.
        // With three points these are the whole curve and the loop between them does not run.
        drawQuadraticBezier(points[0], first[1], points[1]);
        for (size_t i = 1; i + 2 < n; ++i) drawBezier(points[i], second[i], first[i + 1], points[i + 1]);
        drawQuadraticBezier(points[n - 2], second[n - 2], points[n - 1]);
        return;
    }
    // Closed: every point has both neighbours (the list wraps around, the
    // last point being the first), every segment is cubic.
    std::vector<Point> first(n), second(n);
    for (size_t i = 0; i < n; ++i) {
        // The last point repeats the first, so the neighbour before index 0 is n - 2. For A, B, C,
        // A both ends get C before and B after, hence equal controls and a smooth join.
        const Point& before = i == 0 ? points[n - 2] : points[i - 1];
        const Point& after = i + 1 < n ? points[i + 1] : points[1];
        controlPoints(before, points[i], after, factor, first[i], second[i]);
    }
    for (size_t i = 0; i + 1 < n; ++i) drawBezier(points[i], second[i], first[i + 1], points[i + 1]);
}

// ---- Stamps --------------------------------------------------------------------------

stage::Sprite* RVPen::addressStamp(int index) {
    // Index 0 means the stamp sprite in both modes, since it is also the first child of the batch.
    // Outside batch mode the batch has no children, so other indices give null.
    if (index == 0) return stampSprite_;
    if (index < 0 || static_cast<size_t>(index) >= batchNode_->getChildrenCount()) return nullptr;
    return dynamic_cast<stage::Sprite*>(batchNode_->getChildren().at(static_cast<size_t>(index)));
}

void RVPen::stamp(const Point& p, const Point& from, const Point& to) {
    // 1. the sprite: the stamp sprite, or the next slot of the batch
    stage::Sprite* sprite = stampSprite_;
    if (batchMode_) {
        // Index 99 means all 100 slots are filled. They are drawn now, within the current pass,
        // and the index goes back to -1 so that the next stamp takes slot 0.
        if (batchIndex_ == kBatchCapacity - 1) flushBatch();
        ++batchIndex_;
        size_t slot = static_cast<size_t>(batchIndex_);
        // The batch grows by one pool sprite at a time. A sprite takes the stamp sprite's look as
        // it joins; one that is already a child keeps its own look when its slot is used again
        // after a flush.
        if (slot == batchNode_->getChildrenCount()) {
            sprite = batchPool_.at(slot);
            sprite->setScale(stampSprite_->getScale());
            sprite->setOpacity(stampSprite_->getOpacity());
            sprite->setColor(stampSprite_->getColor());
            sprite->setRotation(stampSprite_->getRotation());
            batchNode_->addChild(sprite);
        } else {
            sprite = static_cast<stage::Sprite*>(batchNode_->getChildren().at(slot));
        }
        // A short final flush hides the slots it did not use.
        sprite->setVisible(true);
    }
    // 2. place it
    sprite->setPosition(p);
    // 3. colour
    if (randomColorEveryPoint_) {
        // batchIndex_ is 0 outside batch mode, so here and in the rotation below it addresses the
        // sprite just placed in either mode.
        randomPenColor(batchIndex_);
    } else if (smoothColorEveryPoint_) {
        advanceSmoothColor();
    }
    // 4. rotation
    if (randomRotate_) {
        float degrees = 0;
        // Guards the remainder against a zero divisor. For range 90 the remainder runs from 0 to
        // 179, so the angle runs from 90 down to -89.
        if (randomRotateRange_ != 0) {
            long r = stage::Random48::shared().nextLong();
            degrees = static_cast<float>(randomRotateRange_ - r % (2L * randomRotateRange_));
        }
        setPenRotate(degrees, batchIndex_);
    } else if (autoRotate_) {
        setPenRotate(rotationToward(from, to), batchIndex_);
    }
    // 5. outside batch mode the stamp goes into the open render texture now
    if (!batchMode_) sprite->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
}

void RVPen::flushBatch() {
    const stage::Vector<stage::Node*>& children = batchNode_->getChildren();
    // Slots above the last one used may still show stamps from an earlier, fuller batch, so they
    // are hidden before the visit.
    for (size_t i = static_cast<size_t>(batchIndex_ + 1); i < children.size(); ++i)
        children.at(i)->setVisible(false);
    batchNode_->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
    batchIndex_ = -1;
}

void RVPen::beginBatchMode() {
    if (batchMode_) return;
    // The pool is built once and kept for later batches. The stamp sprite goes in first, so that
    // pool positions and child indices agree.
    if (batchPool_.empty()) {
        batchPool_.pushBack(stampSprite_);
        for (int i = 1; i < kBatchCapacity; ++i)
            batchPool_.pushBack(stage::Sprite::createWithTexture(batchNode_->getTexture()));
    }
    // A node can have only one parent, so the sprite leaves the pen before joining the batch; no
    // cleanup, as it stays in use.
    stampSprite_->removeFromParentAndCleanup(false);
    batchNode_->addChild(stampSprite_);
    // stamp() advances the index before using it, so -1 leads to slot 0.
    batchIndex_ = -1;
    batchMode_ = true;
}

void RVPen::endBatchMode() {
    if (!batchMode_) return;
    // The flush needs an open pass: outside one, endDraw has hidden both the batch node and the
    // stamp sprite, which may be a collected stamp in slot 0.
    beginDraw();
    flushBatch();
    endDraw();
    batchMode_ = false;
    // Back to 0 so that colour and rotation calls in stamp() address the stamp sprite again.
    batchIndex_ = 0;
    // Empties the batch before the stamp sprite returns to the pen; the pool's references keep the
    // other sprites for the next batch.
    batchNode_->removeAllChildrenWithCleanup(false);
    addChild(stampSprite_, 0);
}

// ---- Appearance ------------------------------------------------------------------------

void RVPen::setDrawStep(int step) {
    // A step of 0 would keep the loop in segmentLine from advancing, so the old value stays.
    if (step < 1) return;
    drawStep_ = step;
}

bool RVPen::isDoublePen() { return false; }

void RVPen::setPenSize(float size, int index) {
    if (stage::Sprite* sprite = addressStamp(index)) sprite->setScale(size);
}

float RVPen::getPenSize(int index) {
    stage::Sprite* sprite = addressStamp(index);
    return (sprite ? sprite : stampSprite_)->getScale();
}

void RVPen::setPenColor(const stage::Color3B& color, int index) {
    if (stage::Sprite* sprite = addressStamp(index)) sprite->setColor(color);
}

stage::Color3B RVPen::getPenColor(int index) {
    stage::Sprite* sprite = addressStamp(index);
    return (sprite ? sprite : stampSprite_)->getColor();
}

void RVPen::setPenOpacity(unsigned char opacity, int index) {
    if (stage::Sprite* sprite = addressStamp(index)) sprite->setOpacity(opacity);
}

unsigned char RVPen::getPenOpacity(int index) {
    stage::Sprite* sprite = addressStamp(index);
    return (sprite ? sprite : stampSprite_)->getOpacity();
}

void RVPen::setPenRotate(float degrees, int index) {
    if (stage::Sprite* sprite = addressStamp(index)) sprite->setRotation(degrees);
}

float RVPen::getPenRotate(int index) {
    stage::Sprite* sprite = addressStamp(index);
    return (sprite ? sprite : stampSprite_)->getRotation();
}

RVPen* RVPen::clone() {
    RVPen* pen = RVPen::create(fileName_.c_str());
    if (!pen) return nullptr;
    // Draw step, palette, rotation settings and blend mode are not carried over; the new pen
    // starts with its defaults for these.
    pen->setPenSize(getPenSize(0), 0);
    pen->setPenColor(getPenColor(0), 0);
    pen->setPenOpacity(getPenOpacity(0), 0);
    return pen;
}

void RVPen::setRandomPenRotate(bool on, int range) {
    randomRotate_ = on;
    randomRotateRange_ = range;
}

void RVPen::setPenBlendMode(const stage::BlendFunc& blend) {
    // Both are needed: the batch node's blend applies to batched stamps, the sprite's to stamps
    // drawn one by one.
    batchNode_->setBlendFunc(blend);
    stampSprite_->setBlendFunc(blend);
}

void RVPen::setPenEraserMode(bool on) {
    // Adds nothing and scales what is there by one minus the stamp's alpha: a value of 200 becomes
    // 0 under alpha 255 and about 100 under alpha 128.
    setPenBlendMode(on ? stage::BlendFunc{stage::kBlendZero, stage::kBlendOneMinusSrcAlpha}
                       : stage::BlendFunc::ALPHA_PREMULTIPLIED);
}

void RVPen::setAntiAliasTexParameters() {
    // The stamp sprite, the batch and the pool all use this one texture, so a single call covers
    // them.
    if (stage::Texture2D* texture = batchNode_->getTexture()) texture->setAntiAliasTexParameters();
}

float RVPen::getPenTextureSize() {
    const stage::Size& size = stampSprite_->getContentSize();
    return std::max(size.width * stampSprite_->getScaleX(), size.height * stampSprite_->getScaleY());
}

// ---- Colours -----------------------------------------------------------------------------

void RVPen::setPenColorArray(const stage::Color3B* colors, int count) {
    if (!colors || count < 1) {
        penColors_.clear();
        return;
    }
    // The walk position is left as it was and may lie beyond a shorter palette; applySmoothColor
    // wraps it when reading.
    penColors_.assign(colors, colors + count);
}

void RVPen::releasePenColorArray() { penColors_.clear(); }

void RVPen::setSmoothPenColorEveryPoint(bool on, int steps) {
    smoothColorEveryPoint_ = on;
    // Set before the random jump, which draws its step from this count. The minimum of 1 also
    // keeps the division in applySmoothColor from meeting 0.
    smoothSteps_ = std::max(steps, 1);
    if (on) randomSmoothPenColor();
}

void RVPen::randomSmoothPenColor() {
    smoothIndex_ = RVUtils::randomInt(static_cast<int>(penColors_.size()));
    smoothStep_ = RVUtils::randomInt(static_cast<int>(smoothSteps_));
}

void RVPen::randomPenColor(int index) {
    if (smoothColorEveryPoint_) {
        // Only moves the walk; the colour shows with the next stamp that advances it.
        randomSmoothPenColor();
        return;
    }
    stage::Color3B color;
    if (!penColors_.empty()) {
        color = penColors_[static_cast<size_t>(RVUtils::randomInt(static_cast<int>(penColors_.size())))];
    } else {
        // One draw per statement (argument order is each compiler's own); blue first, as always.
        color.b = static_cast<uint8_t>(RVUtils::randomInt(256));
        color.g = static_cast<uint8_t>(RVUtils::randomInt(256));
        color.r = static_cast<uint8_t>(RVUtils::randomInt(256));
    }
    setPenColor(color, index);
}

void RVPen::advanceSmoothColor() {
    if (penColors_.empty()) return;
    long long n = static_cast<long long>(penColors_.size());
    // With 4 steps the walk runs 1, 2, 3, 4, then 0 of the next colour. Step 4 already equals that
    // next colour, so the same shade comes twice in a row.
    if (++smoothStep_ > smoothSteps_) {
        smoothStep_ = 0;
        smoothIndex_ = (smoothIndex_ + 1) % n;
    }
    stage::Sprite* target = addressStamp(batchIndex_);
    applySmoothColor(target ? target : stampSprite_);
}

void RVPen::setSmoothPenColor(long long index, long long step) {
    if (penColors_.empty()) return;
    long long n = static_cast<long long>(penColors_.size());
    long long s = smoothSteps_;
    if (step > s || step < -s) {
        index += step / s;
        step %= s;
        if (step <= 0) step += s;
    }
    // The walk only ever reads inside the palette.
    index %= n;
    // The remainder keeps the sign of a negative index: -1 in a palette of 5 stays -1 and becomes
    // 4 here.
    if (index < 0) index += n;
    smoothIndex_ = index;
    smoothStep_ = step;
    applySmoothColor(stampSprite_);
}

void RVPen::applySmoothColor(stage::Sprite* target) {
    // Needs a palette that is not empty, since n is a divisor; both callers return early without
    // one.
    size_t n = penColors_.size();
    size_t index = static_cast<size_t>(smoothIndex_) % n;
    const stage::Color3B& a = penColors_[index];
    // The last colour blends into the first, so the walk is a loop.
    const stage::Color3B& b = penColors_[(index + 1) % n];
    // The share of the way from a to b: step 1 of 4 between red 0 and red 200 gives 50.
    double t = static_cast<double>(smoothStep_) / static_cast<double>(smoothSteps_);
    target->setColor(stage::Color3B(channel(a.r + t * (b.r - a.r)), channel(a.g + t * (b.g - a.g)),
                                    channel(a.b + t * (b.b - a.b))));
}

void RVPen::backupPenColor() {
    // Holds a single level: a second backup replaces the first. The palette itself is not saved,
    // only the position in it.
    backupColor_ = stampSprite_->getColor();
    backupSmoothIndex_ = smoothIndex_;
    backupSmoothStep_ = smoothStep_;
}

void RVPen::restorePenColor() {
    // Without an earlier backup this gives black and the start of the palette. In batch mode only
    // slot 0 is recoloured, as the other slots are separate sprites.
    stampSprite_->setColor(backupColor_);
    smoothIndex_ = backupSmoothIndex_;
    smoothStep_ = backupSmoothStep_;
}
