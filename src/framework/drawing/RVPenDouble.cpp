/*
 * Fans each stroke call out to two pens: the base-class part of this object draws first, then the
 * child pen gets the same arguments. The base calls are qualified with RVPen:: because an
 * unqualified call would re-enter the override and recurse. The forwarding methods use second_
 * without a null check, so they rely on initWithFiles having succeeded.
 */
#include "framework/drawing/RVPenDouble.h"

#include "stage/base/Create.h"

RVPenDouble* RVPenDouble::create(const char* file1, unsigned char opacity1, const char* file2) {
    return stage::makeAutoreleased(new RVPenDouble(), &RVPenDouble::initWithFiles, file1, opacity1, file2);
}

bool RVPenDouble::initWithFiles(const char* file1, unsigned char opacity1, const char* file2) {
    if (!initWithFile(file1)) return false;
    // Opacity goes to the first pen alone; the second keeps the one RVPen::create gave it.
    setPenOpacity(opacity1, 0);
    second_ = RVPen::create(file2);
    if (!second_) return false;
    // The child link is what keeps the second pen alive; second_ is a bare pointer and would
    // dangle if the child were removed.
    addChild(second_, 1);
    return true;
}

void RVPenDouble::beginDrawContinuousLine() {
    RVPen::beginDrawContinuousLine();
    second_->beginDrawContinuousLine();
}

void RVPenDouble::endDrawContinuousLine() {
    RVPen::endDrawContinuousLine();
    second_->endDrawContinuousLine();
}

void RVPenDouble::drawLine(const stage::Point& p0, const stage::Point& p1) {
    RVPen::drawLine(p0, p1);
    second_->drawLine(p0, p1);
}

void RVPenDouble::drawBezier(const stage::Point& p0, const stage::Point& p1, const stage::Point& p2,
                             const stage::Point& p3) {
    RVPen::drawBezier(p0, p1, p2, p3);
    second_->drawBezier(p0, p1, p2, p3);
}

void RVPenDouble::drawQuadraticBezier(const stage::Point& p0, const stage::Point& control,
                                      const stage::Point& p2) {
    RVPen::drawQuadraticBezier(p0, control, p2);
    second_->drawQuadraticBezier(p0, control, p2);
}

void RVPenDouble::setDrawStep(int step) {
    RVPen::setDrawStep(step);
    second_->setDrawStep(step);
}

bool RVPenDouble::isDoublePen() { return true; }

void RVPenDouble::beginBatchMode() {
    RVPen::beginBatchMode();
    second_->beginBatchMode();
}

void RVPenDouble::endBatchMode() {
    RVPen::endBatchMode();
    second_->endBatchMode();
}

void RVPenDouble::setPenSize(float size) {
    RVPen::setPenSize(size, 0);
    second_->setPenSize(size, 0);
}

// A size set directly through getSecondPen() does not show up here.
float RVPenDouble::getPenSize() { return RVPen::getPenSize(0); }

void RVPenDouble::setPenRender(stage::RenderTexture* render1, stage::RenderTexture* render2) {
    setDrawContinuousLineRender(render1);
    second_->setDrawContinuousLineRender(render2);
}
