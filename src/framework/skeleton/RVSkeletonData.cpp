/*
 * Holds a parsed skeleton together with its atlas and fills in missing page textures on request.
 */
#include "framework/skeleton/RVSkeletonData.h"

#include "framework/skeleton/RVSlotTextureRegistry.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/SkeletonData.h"

RVSkeletonData::RVSkeletonData(std::unique_ptr<stage::skeleton::SkeletonData> data,
                               std::unique_ptr<stage::skeleton::Atlas> pages)
    : skeletonData(std::move(data)), atlas(std::move(pages)) {}

RVSkeletonData::~RVSkeletonData() {
    // Members would otherwise go in reverse order, the atlas before the attachments that show it.
    skeletonData.reset();
    atlas.reset();
}

void RVSkeletonData::bindTextures() {
    if (atlas != nullptr && !atlas->areTexturesBound()) atlas->bindTextures(_loadSkeletonPageTexture);
}
