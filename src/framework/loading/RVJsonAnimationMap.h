// RVJsonAnimationMap: the timeline animations of one layout file, by name in
// name order, with the play, stop and query operations the layout layer
// offers by name. The layout layer owns one and fills it after its widget
// tree is read, passing its name-to-node lookup (getSubNodeByKey); the map
// owns its animations and deletes them with itself. Operations on a name it
// does not hold do nothing and answer false or 0. Main (GL) thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "framework/loading/RVJsonAnimation.h"

class RVJsonAnimationMap {
public:
    /// Reads the layout's "animation" object (may be null): every usable entry
    /// of its "actionlist", in order; a later animation replaces an earlier
    /// one of the same name. Earlier animations of other names are kept.
    void readAllJsonAnimation(kp::Json* animation, const RVJsonAnimation::NodeLookup& lookup);
    /// Adds (or replaces) an animation under `name`; null is ignored.
    void setAnimation(const std::string& name, std::unique_ptr<RVJsonAnimation> animation);

    void playAnimation(const std::string& name, bool stopAllFirst);
    /// Plays every animation, in name order.
    void playAllAnimation(bool stopAllFirst);
    void stopAnimation(const std::string& name);
    void stopAllAnimation();
    bool isAnimationPlaying(const std::string& name) const;
    bool isAnimationLoop(const std::string& name) const;
    /// Seconds; 0 for an unknown name.
    float getAnimationDuration(const std::string& name) const;

    /// The animation of that name, or null; owned by the map.
    RVJsonAnimation* getAnimation(const std::string& name) const;
    size_t size() const { return animations.size(); }
    void clear() { animations.clear(); }

private:
    std::map<std::string, std::unique_ptr<RVJsonAnimation>> animations;
};
