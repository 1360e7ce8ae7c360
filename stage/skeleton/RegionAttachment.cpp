/*
 * Places a region's picture in the world in two stages. updateOffset turns placement and trim into
 * four corners in bone space and stores them; computeWorldVertices then only applies the bone's
 * matrix to them, which keeps the work per frame small.
 */
#include "stage/skeleton/RegionAttachment.h"

#include <cmath>

#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/Skeleton.h"

namespace stage::skeleton {

// Does not touch the stored corners, which depend on the region's trim, so updateOffset must
// follow.
void RegionAttachment::setRegion(const Atlas* atlas, const AtlasRegion* region) {
    atlas_ = atlas;
    region_ = region;
}

void RegionAttachment::updateOffset() {
    // The rectangle centred on (0, 0), narrowed to the part of the original
    // picture that survived trimming, then rotated and moved into place.
    float left = -width / 2 * scaleX;
    float bottom = -height / 2 * scaleY;
    float right = -left;
    float top = -bottom;
    if (region_ != nullptr && region_->originalWidth > 0 && region_->originalHeight > 0) {
        // Units per original pixel. With width 100, an original width of 50 and scaleX 1 this is
        // 2; an offset of 5 and a stored width of 30 then move left from -50 to -40 and put right
        // at 20.
        const float regionScaleX = width / static_cast<float>(region_->originalWidth) * scaleX;
        const float regionScaleY = height / static_cast<float>(region_->originalHeight) * scaleY;
        left += static_cast<float>(region_->offsetX) * regionScaleX;
        bottom += static_cast<float>(region_->offsetY) * regionScaleY;
        right = left + static_cast<float>(region_->width) * regionScaleX;
        top = bottom + static_cast<float>(region_->height) * regionScaleY;
    }
    const float radians = rotation * 3.14159265358979f / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float corners[8] = {left, bottom, right, bottom, right, top, left, top};
    for (int i = 0; i < 8; i += 2) {
        offset_[i] = corners[i] * cosine - corners[i + 1] * sine + x;
        offset_[i + 1] = corners[i] * sine + corners[i + 1] * cosine + y;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* vertices) const {
    for (int i = 0; i < 8; i += 2) {
        vertices[i] = offset_[i] * bone.a + offset_[i + 1] * bone.b + bone.worldX;
        vertices[i + 1] = offset_[i] * bone.c + offset_[i + 1] * bone.d + bone.worldY;
    }
}

void RegionAttachment::computeUVs(float* uvs) const {
    if (region_ == nullptr) {
        for (int i = 0; i < 8; ++i) uvs[i] = 0;
        return;
    }
    const float u = region_->u, v = region_->v, u2 = region_->u2, v2 = region_->v2;
    if (region_->rotate) {
        // Stored turned clockwise: the picture's left edge lies along the page region's top.
        const float rotated[8] = {u, v, u, v2, u2, v2, u2, v};
        for (int i = 0; i < 8; ++i) uvs[i] = rotated[i];
    } else {
        // v grows downwards on the page, so the bottom corners take v2.
        const float upright[8] = {u, v2, u2, v2, u2, v, u, v};
        for (int i = 0; i < 8; ++i) uvs[i] = upright[i];
    }
}

}  // namespace stage::skeleton
