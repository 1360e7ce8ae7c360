// RVUndoImageArray: the history of pictures a canvas can step back to,
// oldest first, as a reference-counted list so that several canvases can
// share one history (each retains the list). The list retains its images.
// Main thread only.
#pragma once

#include "stage/base/Ref.h"
#include "stage/base/Vector.h"
#include "stage/image/Image.h"

class RVUndoImageArray : public stage::Ref {
public:
    static RVUndoImageArray* create();

    size_t count() const { return images_.size(); }
    bool empty() const { return images_.empty(); }
    /// Appends (retains) the image.
    void pushBack(stage::Image* image) { images_.pushBack(image); }
    /// The newest image, or null.
    stage::Image* back() const { return images_.empty() ? nullptr : images_.back(); }
    /// Releases the newest image.
    void popBack() {
        if (!images_.empty()) images_.popBack();
    }
    /// Releases the oldest image.
    void popFront() {
        if (!images_.empty()) images_.erase(0);
    }
    void clear() { images_.clear(); }
    const stage::Vector<stage::Image*>& getImages() const { return images_; }

private:
    RVUndoImageArray() = default;

    stage::Vector<stage::Image*> images_;  // retained
};
