// RVSkeletonData: one parsed skeleton and the atlas its attachments show,
// shared by reference count between the skeleton data cache and the
// animation nodes made from it. It owns both and disposes the skeleton data,
// then the atlas (which releases its page textures), when the last reference
// goes. It may be made on the preloader's worker (count 1, handed to the
// cache); its count changes, and its page textures are bound, on the main
// thread only.
#pragma once

#include <memory>

#include "stage/base/Ref.h"

namespace stage::skeleton {
class Atlas;
class SkeletonData;
}  // namespace stage::skeleton

class RVSkeletonData : public stage::Ref {
public:
    /// Takes both (neither may be null); the count is 1, owned by the caller.
    RVSkeletonData(std::unique_ptr<stage::skeleton::SkeletonData> data,
                   std::unique_ptr<stage::skeleton::Atlas> atlas);
    ~RVSkeletonData() override;

    stage::skeleton::SkeletonData* getSkeletonData() const { return skeletonData.get(); }
    stage::skeleton::Atlas* getAtlas() const { return atlas.get(); }
    /// Binds the atlas pages that have no texture yet (registry, then texture cache). Main thread.
    void bindTextures();

private:
    std::unique_ptr<stage::skeleton::SkeletonData> skeletonData;
    std::unique_ptr<stage::skeleton::Atlas> atlas;
};
