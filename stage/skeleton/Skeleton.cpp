/*
 * Holds the pose of a skeleton: bones and slots are built from the data, reset to its set-up
 * values, and then changed by callers. World transforms are not kept up to date by themselves;
 * after any change to a local pose, updateWorldTransform must run before vertices or bounds are
 * read. Attachments are found through the current skin with the default skin as fallback.
 */
#include "stage/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace stage::skeleton {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

// The bone's x axis maps to (a, c), so its angle comes from those two.
float Bone::getWorldRotation() const { return std::atan2(c, a) / kDegreesToRadians; }

Skeleton::Skeleton(const SkeletonData* skeletonData) : data_(skeletonData) {
    // Parents and slots hold pointers into this vector, so it must not be resized once they are
    // set; they are taken only after the last bone is added.
    bones.reserve(data_->bones.size());
    for (const BoneData& boneData : data_->bones) bones.emplace_back(&boneData);
    // The data lists parents before children, so every parent exists already.
    for (size_t i = 0; i < bones.size(); ++i) {
        const int parent = data_->bones[i].parent;
        if (parent >= 0) bones[i].parent = &bones[static_cast<size_t>(parent)];
    }
    slots.reserve(data_->slots.size());
    for (const SlotData& slotData : data_->slots)
        slots.emplace_back(&slotData, &bones[static_cast<size_t>(slotData.bone)]);
    // The pose has to be set first, because the world transforms are computed from it. No skin is
    // chosen yet, so attachments come from the default skin.
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::updateWorldTransform() {
    for (Bone& bone : bones) {
        const float radians = bone.rotation * kDegreesToRadians;
        const float cosine = std::cos(radians), sine = std::sin(radians);
        // Rotation times scale: at 90 degrees with scale (2, 1), la = 0, lb = -1, lc = 2 and ld =
        // 0.
        const float la = cosine * bone.scaleX, lb = -sine * bone.scaleY;
        const float lc = sine * bone.scaleX, ld = cosine * bone.scaleY;
        if (bone.parent == nullptr) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            // The skeleton's own position is added at the roots only; the other bones inherit it
            // through their parents.
            bone.worldX = bone.x + x;
            bone.worldY = bone.y + y;
            continue;
        }
        // Already computed in this pass, since parents come earlier in the list. With a parent at
        // (10, 0) turned 90 degrees, a child at local (5, 0) lands at (10, 5).
        const Bone& p = *bone.parent;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        slot.r = slot.data->r;
        slot.g = slot.data->g;
        slot.b = slot.data->b;
        slot.a = slot.data->a;
        // A name that neither skin knows also leaves the slot empty.
        slot.attachment = slot.data->attachmentName.empty()
                              ? nullptr
                              : getAttachment(static_cast<int>(i), slot.data->attachmentName);
    }
}

Bone* Skeleton::findBone(std::string_view name) {
    const int index = data_->findBoneIndex(name);
    return index >= 0 ? &bones[static_cast<size_t>(index)] : nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
    const int index = data_->findSlotIndex(name);
    return index >= 0 ? &slots[static_cast<size_t>(index)] : nullptr;
}

const RegionAttachment* Skeleton::getAttachment(int slot, std::string_view name) const {
    if (skin_ != nullptr) {
        if (const RegionAttachment* attachment = skin_->getAttachment(slot, name)) return attachment;
    }
    return data_->defaultSkin != nullptr ? data_->defaultSkin->getAttachment(slot, name) : nullptr;
}

bool Skeleton::setSkin(std::string_view skinName) {
    const Skin* skin = data_->findSkin(skinName);
    if (skin == nullptr) return false;
    skin_ = skin;
    // Resets slot colours as well, and replaces attachments chosen through setAttachment.
    setSlotsToSetupPose();
    return true;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    const int index = data_->findSlotIndex(slotName);
    if (index < 0) return false;
    Slot& slot = slots[static_cast<size_t>(index)];
    if (attachmentName.empty()) {
        slot.attachment = nullptr;
        return true;
    }
    const RegionAttachment* attachment = getAttachment(index, attachmentName);
    // The slot keeps what it was showing when the name is not found.
    if (attachment == nullptr) return false;
    slot.attachment = attachment;
    return true;
}

Rect Skeleton::getBounds() const {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    float vertices[8];
    for (const Slot& slot : slots) {
        if (slot.attachment == nullptr) continue;
        // Uses the world transforms of the last updateWorldTransform. Attachments without a region
        // count too, although they draw nothing.
        slot.attachment->computeWorldVertices(*slot.bone, vertices);
        for (int i = 0; i < 8; i += 2) {
            // The first corner seeds the box; starting from the zeros would stretch it to the
            // origin.
            if (!any) {
                minX = maxX = vertices[i];
                minY = maxY = vertices[i + 1];
                any = true;
            }
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace stage::skeleton
