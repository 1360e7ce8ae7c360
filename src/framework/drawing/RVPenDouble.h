// RVPenDouble: a brush of two pens drawn together along the same path, each
// with its own image, size and colour. The first pen is this object; the
// second is its child (z-order 1, owned through the scene graph). Every
// stroke and path operation runs on the first pen and then on the second;
// during a stroke each may draw into its own render, which the canvas
// composes. Main (GL) thread only.
#pragma once

#include "framework/drawing/RVPen.h"

class RVPenDouble : public RVPen {
public:
    /// The first pen of `file1` with `opacity1`, the second of `file2`; null
    /// when either picture does not load.
    static RVPenDouble* create(const char* file1, unsigned char opacity1, const char* file2);

    void beginDrawContinuousLine() override;
    void endDrawContinuousLine() override;
    void drawLine(const stage::Point& p0, const stage::Point& p1) override;
    void drawBezier(const stage::Point& p0, const stage::Point& p1, const stage::Point& p2,
                    const stage::Point& p3) override;
    void drawQuadraticBezier(const stage::Point& p0, const stage::Point& control,
                             const stage::Point& p2) override;
    void setDrawStep(int step) override;
    bool isDoublePen() override;
    void beginBatchMode() override;
    void endBatchMode() override;

    using RVPen::getPenSize;
    using RVPen::setPenSize;
    /// The stamp size of both pens; read from the first.
    void setPenSize(float size);
    float getPenSize();
    /// Continuous-line renders: `render1` for the first pen, `render2` for the
    /// second (not retained; null takes them back).
    void setPenRender(stage::RenderTexture* render1, stage::RenderTexture* render2);
    RVPen* getSecondPen() const { return second_; }

private:
    RVPenDouble() = default;
    bool initWithFiles(const char* file1, unsigned char opacity1, const char* file2);

    RVPen* second_ = nullptr;  // owned through the scene graph (child)
};
