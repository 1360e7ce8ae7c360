// A picture hung on a slot: a rectangle placed in its bone's space (position,
// rotation in degrees counter-clockwise, scale, size) showing an atlas
// region. The region and its atlas are not owned: the skeleton data (or the
// node that made the attachment) keeps them alive longer. Without a region
// the attachment has its size but draws nothing. Plain data once set up; any
// thread may read it.
#pragma once

#include <string>

namespace stage::skeleton {

class Atlas;
class Bone;
struct AtlasRegion;

class RegionAttachment {
public:
    RegionAttachment(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

    const std::string& getName() const { return name_; }
    const std::string& getPath() const { return path_; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float r = 1, g = 1, b = 1, a = 1;

    /// The region shown and the atlas that holds it (both may be null).
    void setRegion(const Atlas* atlas, const AtlasRegion* region);
    const AtlasRegion* getRegion() const { return region_; }
    const Atlas* getAtlas() const { return atlas_; }

    /// Recomputes the corners in bone space from the placement and the region's
    /// trim; call after changing the placement.
    void updateOffset();
    /// The corners bottom-left, bottom-right, top-right, top-left as x, y pairs in
    /// the skeleton's space, through the bone's world transform.
    void computeWorldVertices(const Bone& bone, float* vertices8) const;
    /// Texture coordinates in the same corner order as x, y pairs (the region's
    /// packing rotation taken into account); zeros without a region.
    void computeUVs(float* uvs8) const;

private:
    std::string name_;
    std::string path_;
    const Atlas* atlas_ = nullptr;
    const AtlasRegion* region_ = nullptr;
    float offset_[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

}  // namespace stage::skeleton
