/*
 * Fits a design area over a pixel frame and converts positions between the two. Both setters store
 * their input and then run updateFit, which derives the scales and the viewport. The visible area
 * and the conversions read only those results and the sizes, so a change to either size has to be
 * followed by updateFit.
 */
#include "stage/core/GLView.h"

#include <algorithm>

#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

GLView* GLView::create(const Size& frameSizeInPixels) {
    auto* view = new GLView();
    // Both sizes must be non-zero before setFrameSize runs, because its updateFit divides by the
    // design size. If the given frame is refused, the view stays at 1 x 1.
    view->frameSize_ = Size(1, 1);
    view->designSize_ = Size(1, 1);
    view->setFrameSize(frameSizeInPixels);
    view->designSize_ = view->frameSize_;
    view->updateFit();
    return makeAutoreleased(view);
}

void GLView::setFrameSize(const Size& frameSizeInPixels) {
    if (frameSizeInPixels.width <= 0 || frameSizeInPixels.height <= 0) {
        log(kLogWarn, "GLView", "frame size %.0f x %.0f refused; keeping %.0f x %.0f",
            frameSizeInPixels.width, frameSizeInPixels.height, frameSize_.width, frameSize_.height);
        return;
    }
    frameSize_ = frameSizeInPixels;
    updateFit();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log(kLogWarn, "GLView", "design resolution %.0f x %.0f refused", width, height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    updateFit();
}

void GLView::updateFit() {
    switch (policy_) {
        case ResolutionPolicy::kNoBorder:
            // The larger ratio wins so that neither axis falls short: a 1080 x 1920 frame over a
            // 640 x 960 design gives max(1.6875, 2) = 2, hence a 1280 x 1920 viewport starting at
            // x = -100.
            scaleX_ = scaleY_ =
                std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
            break;
    }
    float width = designSize_.width * scaleX_;
    float height = designSize_.height * scaleY_;
    viewPort_ = Rect((frameSize_.width - width) / 2, (frameSize_.height - height) / 2, width, height);
}

Size GLView::getVisibleSize() const { return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_); }

Point GLView::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    // With those numbers the visible size is 540 x 960, so the origin is (50, 0).
    return Point((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
}

Point GLView::convertToPoints(const Point& pixel) const {
    // Pixel y runs down and point y runs up, hence the flip by frame height: pixel (0, 0) becomes
    // (50, 960).
    return Point((pixel.x - viewPort_.origin.x) / scaleX_,
                 (frameSize_.height - pixel.y - viewPort_.origin.y) / scaleY_);
}

Point GLView::convertToPixels(const Point& point) const {
    return Point(point.x * scaleX_ + viewPort_.origin.x,
                 frameSize_.height - (point.y * scaleY_ + viewPort_.origin.y));
}

}  // namespace stage
