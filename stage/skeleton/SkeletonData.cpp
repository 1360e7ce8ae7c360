/*
 * Finds the parts of a skeleton description by name: bones and slots come back as an index or -1,
 * skins, events and animations as a pointer or null. The searches run from the front and stop at
 * the first match, so the earlier of two equal names wins.
 */
#include "stage/skeleton/SkeletonData.h"

#include "stage/skeleton/Animation.h"

namespace stage::skeleton {

void Skin::addAttachment(int slot, std::unique_ptr<RegionAttachment> attachment) {
    // Copied out first, so the name is read before ownership of the attachment passes to the map.
    std::string key = attachment->getName();
    attachments_[std::make_pair(slot, std::move(key))] = std::move(attachment);
}

const RegionAttachment* Skin::getAttachment(int slot, std::string_view name) const {
    auto it = attachments_.find(std::make_pair(slot, std::string(name)));
    return it != attachments_.end() ? it->second.get() : nullptr;
}

// Defined here because destroying the animations needs the complete Animation type, which the
// header only forward-declares.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

int SkeletonData::findBoneIndex(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlotIndex(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

const Skin* SkeletonData::findSkin(std::string_view skinName) const {
    for (const auto& skin : skins) {
        if (skin->getName() == skinName) return skin.get();
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view eventName) const {
    for (const EventData& event : events) {
        // Points into the events vector, so it holds only while that vector is not resized.
        if (event.name == eventName) return &event;
    }
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view animationName) const {
    for (const auto& animation : animations) {
        if (animation->getName() == animationName) return animation.get();
    }
    return nullptr;
}

}  // namespace stage::skeleton
