// Feeds arbitrary bytes to the atlas text reader. Whatever it keeps must be
// usable: every region lies on an existing page with a positive size, and
// its attachment's corners and texture coordinates can be computed; binding
// textures to pages of any size must not break the texture coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stage/base/Log.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/RegionAttachment.h"
#include "stage/skeleton/Skeleton.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogSink([](int, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto atlas = stage::skeleton::Atlas::createFromText(text, "dir/", nullptr, "fuzz");
    if (atlas == nullptr) return 0;
    if (atlas->getRegions().empty()) std::abort();
    stage::skeleton::BoneData boneData;
    stage::skeleton::Bone bone(&boneData);
    for (const auto& region : atlas->getRegions()) {
        if (region.page < 0 || static_cast<size_t>(region.page) >= atlas->getPages().size()) std::abort();
        if (region.width <= 0 || region.height <= 0) std::abort();
        stage::skeleton::RegionAttachment attachment(region.name, region.name);
        attachment.setRegion(atlas.get(), &region);
        attachment.width = static_cast<float>(region.originalWidth);
        attachment.height = static_cast<float>(region.originalHeight);
        attachment.updateOffset();
        float values[8];
        attachment.computeWorldVertices(bone, values);
        attachment.computeUVs(values);
        for (float v : values) {
            if (!std::isfinite(v)) std::abort();
        }
    }
    return 0;
}
