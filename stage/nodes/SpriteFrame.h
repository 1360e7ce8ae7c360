// One picture of a texture: the rectangle it occupies (points, origin at the
// texture's top-left, as sprite sheets give it), whether it is stored rotated
// 90 degrees clockwise, its offset from the centre of the untrimmed picture
// and that picture's original size. The frame retains its texture. Main
// thread only.
#pragma once

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class Texture2D;

class SpriteFrame : public Ref {
public:
    /// The whole rectangle, not rotated, no offset, original size = rect size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    /// In points; for a rotated frame the size is the unrotated picture's.
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Point& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
              const Size& originalSize);

    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace stage
