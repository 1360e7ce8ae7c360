/*
 * Builds sprite frames and keeps the reference count of their texture balanced: init() and later
 * changes both go through setTexture(), and the destructor gives up the reference still held.
 */
#include "stage/nodes/SpriteFrame.h"

#include "stage/base/Create.h"
#include "stage/render/Texture2D.h"

namespace stage {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Point::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    return makeAutoreleased(new SpriteFrame(), &SpriteFrame::init, texture, rect, rotated, offset,
                            originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                       const Size& originalSize) {
    setTexture(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // Retained before the old one is released, so setting the same texture again cannot bring its
    // count to zero in between. Null is accepted and leaves the frame without a texture.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

}  // namespace stage
