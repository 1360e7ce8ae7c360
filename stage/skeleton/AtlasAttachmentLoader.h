// Makes region attachments whose pictures come from one atlas: the
// attachment's path names the region. The atlas is not owned and must
// outlive the loader and every attachment it makes. Any thread (it reads the
// atlas only).
#pragma once

#include <memory>
#include <string>

namespace stage::skeleton {

class Atlas;
class RegionAttachment;

class AtlasAttachmentLoader {
public:
    explicit AtlasAttachmentLoader(const Atlas* atlas) : atlas_(atlas) {}

    /// A new attachment showing the region named `path`; null (logged) when the atlas has no such region.
    std::unique_ptr<RegionAttachment> newRegionAttachment(const std::string& name,
                                                          const std::string& path) const;

private:
    const Atlas* atlas_;
};

}  // namespace stage::skeleton
