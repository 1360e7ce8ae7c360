// The shared, read-only description of a skeleton: its bones (parents before
// children), slots in drawing order, skins with their attachments, event
// defaults and animations, plus the atlas regions the attachments show. One
// SkeletonData is made once (by a reader, on any thread) and then shared by
// every Skeleton posed from it; it owns everything in it except the atlas,
// which must outlive it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stage/skeleton/RegionAttachment.h"

namespace stage::skeleton {

class Animation;

struct BoneData {
    std::string name;
    int parent = -1;  ///< index of the parent bone, -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  ///< degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string attachmentName;  ///< shown in the set-up pose; empty: none
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// A named set of attachments, by slot and attachment name.
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    /// Takes the attachment; replaces one of the same slot and name.
    void addAttachment(int slot, std::unique_ptr<RegionAttachment> attachment);
    const RegionAttachment* getAttachment(int slot, std::string_view name) const;
    size_t getAttachmentCount() const { return attachments_.size(); }

private:
    std::string name_;
    std::map<std::pair<int, std::string>, std::unique_ptr<RegionAttachment>, std::less<>> attachments_;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string name;
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;  ///< the skin named "default", if any
    std::vector<EventData> events;
    std::vector<std::unique_ptr<Animation>> animations;

    int findBoneIndex(std::string_view boneName) const;
    int findSlotIndex(std::string_view slotName) const;
    const Skin* findSkin(std::string_view skinName) const;
    const EventData* findEvent(std::string_view eventName) const;
    const Animation* findAnimation(std::string_view animationName) const;
};

}  // namespace stage::skeleton
