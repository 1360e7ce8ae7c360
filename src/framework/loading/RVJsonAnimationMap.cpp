/*
 * Keeps a layout's animations in a map keyed by name, filled from the "actionlist" entries, and
 * forwards play, stop and query calls to the animation found. The calls by name go through
 * getAnimation, whose null result turns an unknown name into a no-op, false or 0.
 */
#include "framework/loading/RVJsonAnimationMap.h"

#include <utility>

#include "framework/loading/Json.h"

void RVJsonAnimationMap::readAllJsonAnimation(kp::Json* animation,
                                              const RVJsonAnimation::NodeLookup& lookup) {
    kp::Json* list = animation ? kp::Json_getItem(animation, "actionlist") : nullptr;
    if (!list) return;
    for (kp::Json* entry = list->child; entry; entry = entry->next) {
        std::unique_ptr<RVJsonAnimation> read = RVJsonAnimation::readJsonAnimation(entry, lookup);
        // The "" default is never used: readJsonAnimation answers null for an entry without a
        // name, so the name exists here.
        if (read) setAnimation(kp::Json_getString(entry, "name", ""), std::move(read));
    }
}

void RVJsonAnimationMap::setAnimation(const std::string& name, std::unique_ptr<RVJsonAnimation> animation) {
    if (animation) animations[name] = std::move(animation);
}

RVJsonAnimation* RVJsonAnimationMap::getAnimation(const std::string& name) const {
    auto it = animations.find(name);
    // The map keeps ownership, so the pointer ends when the entry is replaced or cleared.
    return it == animations.end() ? nullptr : it->second.get();
}

void RVJsonAnimationMap::playAnimation(const std::string& name, bool stopAllFirst) {
    if (RVJsonAnimation* animation = getAnimation(name)) animation->playAnimation(stopAllFirst);
}

void RVJsonAnimationMap::playAllAnimation(bool stopAllFirst) {
    // Where two animations use the same node and tag, the one later in name order stops the
    // other's action and runs its own.
    for (auto& [name, animation] : animations) animation->playAnimation(stopAllFirst);
}

void RVJsonAnimationMap::stopAnimation(const std::string& name) {
    if (RVJsonAnimation* animation = getAnimation(name)) animation->stopAnimation();
}

void RVJsonAnimationMap::stopAllAnimation() {
    for (auto& [name, animation] : animations) animation->stopAnimation();
}

bool RVJsonAnimationMap::isAnimationPlaying(const std::string& name) const {
    RVJsonAnimation* animation = getAnimation(name);
    return animation && animation->isAnimationPlaying();
}

bool RVJsonAnimationMap::isAnimationLoop(const std::string& name) const {
    RVJsonAnimation* animation = getAnimation(name);
    return animation && animation->isLoop();
}

float RVJsonAnimationMap::getAnimationDuration(const std::string& name) const {
    RVJsonAnimation* animation = getAnimation(name);
    return animation ? animation->getDuration() : 0.0f;
}
