// A posable instance of skeleton data: bones with their local pose and world
// transform, slots with their colour and current attachment, the skin in use
// and a colour for the whole. Positions are in the skeleton's space (y up,
// the origin where the node sits); angles are degrees counter-clockwise.
// The data is not owned and must outlive the skeleton. One thread at a time
// (the main thread, for skeletons that are drawn).
#pragma once

#include <string_view>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/skeleton/SkeletonData.h"

namespace stage::skeleton {

class Bone {
public:
    explicit Bone(const BoneData* boneData) : data(boneData) {}
    void setToSetupPose();

    const BoneData* data;
    Bone* parent = nullptr;  ///< not owned: a sibling in the skeleton's bone list
    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: (px, py) in the bone's space lands at
    // (a px + b py + worldX, c px + d py + worldY) in the skeleton's space.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    /// Degrees, counter-clockwise, of the bone's x axis in the skeleton's space.
    float getWorldRotation() const;
};

class Slot {
public:
    Slot(const SlotData* slotData, Bone* slotBone) : data(slotData), bone(slotBone) {}

    const SlotData* data;
    Bone* bone;  ///< not owned
    float r = 1, g = 1, b = 1, a = 1;
    /// Not owned: the skin's, or a caller's that outlives its use here.
    const RegionAttachment* attachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData* skeletonData);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data_; }

    /// Computes every bone's world transform from its local pose, parents first.
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    /// Colours and set-up attachments (through the current skin, then the default skin).
    void setSlotsToSetupPose();

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    /// The named attachment of a slot in the current skin, else in the default skin.
    const RegionAttachment* getAttachment(int slot, std::string_view name) const;
    /// False (nothing changes) for an unknown skin; the slots take their set-up
    /// attachments from the new skin.
    bool setSkin(std::string_view skinName);
    const Skin* getSkin() const { return skin_; }
    /// False for an unknown slot or attachment; an empty name leaves the slot empty.
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);

    /// The box around every attachment in the current pose (skeleton space); empty when none.
    Rect getBounds() const;

    std::vector<Bone> bones;  // index-aligned with the data's bones
    std::vector<Slot> slots;  // drawing order
    float r = 1, g = 1, b = 1, a = 1;
    float x = 0, y = 0;  ///< where the root bones hang

private:
    const SkeletonData* data_;
    const Skin* skin_ = nullptr;
};

}  // namespace stage::skeleton
