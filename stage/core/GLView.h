// The view the director draws into, as numbers: the frame size in pixels,
// the design resolution in points and the no-border fit between them (the
// design area is scaled uniformly to cover the whole frame; what overflows is
// cut off at the edges). It holds no GL state; the host creates the surface.
// The director retains its view. Main thread only.
#pragma once

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

enum class ResolutionPolicy {
    /// Uniform scale max(frame / design) per axis: covers the frame, crops the overflow.
    kNoBorder,
};

class GLView : public Ref {
public:
    /// A view of the given frame size in pixels; the design resolution starts
    /// equal to the frame (scale 1) until one is set.
    static GLView* create(const Size& frameSizeInPixels);

    /// Pixels of the host's surface. Zero or negative sizes are refused (logged).
    void setFrameSize(const Size& frameSizeInPixels);
    const Size& getFrameSize() const { return frameSize_; }

    /// The size, in points, of the area the game lays itself out in.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The design area in frame pixels, centred on the frame (origin bottom-left;
    /// it may be larger than the frame and start at a negative offset).
    const Rect& getViewPortRect() const { return viewPort_; }
    /// The part of the design area that shows, in points.
    Size getVisibleSize() const;
    /// The bottom-left corner of the visible part, in design points.
    Point getVisibleOrigin() const;

    /// A frame position in pixels from the top-left corner to design points, y up.
    Point convertToPoints(const Point& pixelFromTopLeft) const;
    /// The inverse of convertToPoints.
    Point convertToPixels(const Point& point) const;

private:
    GLView() = default;
    void updateFit();

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::kNoBorder;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewPort_;
};

}  // namespace stage
