// RVPen: a brush that paints by stamping one small picture (the pen image)
// every draw-step points along a path into whatever render texture is open
// (the canvas opens it, or the pen opens its continuous-line render during a
// stroke). The pen node itself stays hidden; it owns its stamp sprite and
// batch node (children), its batch pool and its palette copy. Stamps keep an
// even spacing along a whole stroke, since each segment starts at the last
// stamp. Main (GL) thread only.
#pragma once

#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Vector.h"
#include "stage/core/Node.h"
#include "stage/nodes/Sprite.h"

namespace stage {
class RenderTexture;
class SpriteBatchNode;
}  // namespace stage

class RVPen : public stage::Node {
public:
    /// Stamps a batch collects before it is drawn.
    static constexpr int kBatchCapacity = 100;

    /// A pen of a picture file (through the texture cache); null when the
    /// picture does not load.
    static RVPen* create(const char* file);
    ~RVPen() override;

    // Own virtual operations, in slot order.
    /// Brackets a stroke: inside it the last stamp carries from pass to pass.
    virtual void beginDrawContinuousLine();
    /// Ends the stroke; an auto-rotating pen that never moved stamps once here.
    virtual void endDrawContinuousLine();
    /// One drawing pass each.
    virtual void drawLine(const stage::Point& p0, const stage::Point& p1);
    virtual void drawBezier(const stage::Point& p0, const stage::Point& p1, const stage::Point& p2,
                            const stage::Point& p3);
    virtual void drawQuadraticBezier(const stage::Point& p0, const stage::Point& control,
                                     const stage::Point& p2);
    /// A smooth curve through the points; `factor` 0 derives the curve
    /// tension of each point from its corner angle.
    virtual void drawSmoothLine(const std::vector<stage::Point>& points, float factor);
    /// The scale of stamp `index` (0: the stamp sprite, otherwise the batch
    /// child of that index; an index that addresses nothing is ignored).
    virtual void setPenSize(float size, int index);
    virtual float getPenSize(int index);
    /// With the smooth colour walk on, jumps to a random palette position;
    /// otherwise gives stamp `index` a random palette colour, or without a
    /// palette three independent random channels.
    virtual void randomPenColor(int index);
    /// Values below 1 are ignored.
    virtual void setDrawStep(int step);
    virtual bool isDoublePen();
    /// A new autoreleased pen of the same file, size, colour and opacity.
    virtual RVPen* clone();
    virtual void backupPenColor();
    virtual void restorePenColor();
    virtual void beginBatchMode();
    virtual void endBatchMode();

    const std::string& getPenImageFileName() const { return fileName_; }
    int getDrawStep() const { return drawStep_; }

    // Stamp appearance, addressed like setPenSize (getters fall back to the
    // stamp sprite for an index that addresses nothing).
    void setPenColor(const stage::Color3B& color, int index);
    stage::Color3B getPenColor(int index);
    void setPenOpacity(unsigned char opacity, int index);
    unsigned char getPenOpacity(int index);
    void setPenRotate(float degrees, int index);
    float getPenRotate(int index);

    // Colour walks.
    void setRandomPenColorEveryPoint(bool on) { randomColorEveryPoint_ = on; }
    bool isRandomPenColorEveryPoint() const { return randomColorEveryPoint_; }
    /// Keeps a copy of `count` colours; a null array (or count below 1) drops the palette.
    void setPenColorArray(const stage::Color3B* colors, int count);
    void releasePenColorArray();
    /// On/off and stamps per palette transition (below 1 counts as 1);
    /// switching on starts at a random palette position.
    void setSmoothPenColorEveryPoint(bool on, int steps);
    bool isSmoothPenColorEveryPoint() const { return smoothColorEveryPoint_; }
    /// Jumps to a random palette position.
    void randomSmoothPenColor();
    /// Sets the walk to palette `index`, `step` steps on (large steps wrap
    /// into following colours) and colours the stamp sprite. Needs a palette.
    void setSmoothPenColor(long long index, long long step);
    long long getSmoothPenColorIndex() const { return smoothIndex_; }
    long long getSmoothPenColorStep() const { return smoothStep_; }

    // Rotation.
    /// Each stamp gets an integer rotation in (-range, range] degrees; range 0 gives 0.
    void setRandomPenRotate(bool on, int range);
    bool isRandomPenRotate() const { return randomRotate_; }
    /// Each stamp turns along the direction of travel.
    void setPenAutoRotate(bool on) { autoRotate_ = on; }
    bool isPenAutoRotate() const { return autoRotate_; }

    // Blending and sampling.
    /// The blend of the stamp sprite and the batch node.
    void setPenBlendMode(const stage::BlendFunc& blend);
    /// (zero, one-minus-source-alpha) erases where the stamp is opaque; off
    /// gives back (one, one-minus-source-alpha).
    void setPenEraserMode(bool on);
    void setAntiAliasTexParameters();
    /// The larger side of the stamp picture times the stamp's scale.
    float getPenTextureSize();

    // Drawing passes.
    void beginDraw();
    void endDraw();
    bool isDrawContinuousLine() const { return drawingContinuousLine_; }
    /// Not retained: the canvas that sets it owns it and takes it back
    /// (null) at the end of the stroke.
    void setDrawContinuousLineRender(stage::RenderTexture* render) { continuousLineRender_ = render; }
    stage::RenderTexture* getDrawContinuousLineRender() const { return continuousLineRender_; }
    bool isBatchMode() const { return batchMode_; }

protected:
    RVPen() = default;
    bool initWithFile(const char* file);

    /// The straight segment from p0 to p1; true when the pen moved.
    bool segmentLine(const stage::Point& p0, const stage::Point& p1);
    void segmentBezier(const stage::Point& p0, const stage::Point& p1, const stage::Point& p2,
                       const stage::Point& p3);
    void segmentQuadraticBezier(const stage::Point& p0, const stage::Point& control, const stage::Point& p2);

private:
    void beginDrawStep();
    void stamp(const stage::Point& p, const stage::Point& from, const stage::Point& to);
    void flushBatch();
    stage::Sprite* addressStamp(int index);
    void advanceSmoothColor();
    void applySmoothColor(stage::Sprite* target);

    std::string fileName_;
    stage::SpriteBatchNode* batchNode_ = nullptr;  // owned through the scene graph (child)
    stage::Sprite* stampSprite_ = nullptr;     // retained; a child of the pen or, in batch mode, of the batch
    stage::Vector<stage::Sprite*> batchPool_;  // retained
    bool batchMode_ = false;
    int batchIndex_ = 0;

    stage::Point lastPoint_;
    bool firstPointPending_ = false;
    int drawStep_ = 1;
    int drawDepth_ = 0;

    bool randomColorEveryPoint_ = false;
    std::vector<stage::Color3B> penColors_;
    bool smoothColorEveryPoint_ = false;
    long long smoothSteps_ = 1;
    long long smoothIndex_ = 0;
    long long smoothStep_ = 0;
    stage::Color3B backupColor_ = stage::Color3B(0, 0, 0);
    long long backupSmoothIndex_ = 0;
    long long backupSmoothStep_ = 0;

    bool drawingContinuousLine_ = false;
    stage::RenderTexture* continuousLineRender_ = nullptr;  // not retained
    bool randomRotate_ = false;
    int randomRotateRange_ = 0;
    bool autoRotate_ = false;
    bool firstStampPending_ = false;
};
