/*
 * Looks up an attachment's path in the atlas and wires the region found into a new attachment, or
 * makes none when the lookup fails.
 */
#include "stage/skeleton/AtlasAttachmentLoader.h"

#include "stage/base/Log.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/RegionAttachment.h"

namespace stage::skeleton {

std::unique_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(const std::string& name,
                                                                             const std::string& path) const {
    const AtlasRegion* region = atlas_ != nullptr ? atlas_->findRegion(path) : nullptr;
    if (region == nullptr) {
        log(kLogWarn, "AtlasAttachmentLoader", "attachment %s: the atlas has no region %s", name.c_str(),
            path.c_str());
        return nullptr;
    }
    auto attachment = std::make_unique<RegionAttachment>(name, path);
    // Only links the region; updateOffset has to run once the placement and size are set.
    attachment->setRegion(atlas_, region);
    return attachment;
}

}  // namespace stage::skeleton
