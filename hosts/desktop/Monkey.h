// The soak's random player (`varnelle --monkey SEED --events N`): it makes
// input-script commands one at a time, aimed at the running scene (taps,
// drags, holds and pinches mostly on nodes that can be hit, the rest
// anywhere; back and menu keys; background and foreground; GL context
// loss), so the host replays them like a script on the manual clock and the
// same seed plays the same game. Between events it checks what a long
// session must keep: resident texture bytes under a bound, and whenever a
// scene comes back, its live nodes, textures outside the cache and heap in
// use within a bound of what it had on its second visit (the first visit
// builds what lasts: caches, fonts, shaders, the first saved design). Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "InputScript.h"

namespace stage {
class Node;
class Scene;
}  // namespace stage

namespace varnelle::desktop {

class Monkey {
public:
    /// Resident texture bytes the game may hold at any time.
    static constexpr size_t kTextureByteBound = size_t{256} << 20;
    /// Frames a new scene runs before it is counted (transitions end, pools drain).
    static constexpr int kSettleFrames = 45;
    /// Events in one scene after which the player leaves the game and opens
    /// it again (a scene may have no way out yet).
    static constexpr int kStuckEvents = 250;
    /// How far a scene that comes back may be above its second visit. What
    /// the player keeps changes a scene within these (the home scene shows
    /// up to three saved designs, a continued design brings its stickers);
    /// a node tree or a texture lost at every visit passes them within a few
    /// visits. The heap bound is above what the GL driver holds back for a
    /// while (up to 19 MB seen in runs of 20,000 events): a design scene
    /// kept alive (about 13 MB) passes it at the third visit after, a lost
    /// picture of 1024 x 1024 at the ninth.
    static constexpr size_t kNodeSlack = 64;
    static constexpr size_t kTextureSlack = 16;
    static constexpr size_t kHeapSlack = size_t{32} << 20;

    /// Heap in use now: the sanitizer allocator's count under the address
    /// sanitizer, else the C library's (small blocks and mapped ones).
    static size_t heapInUse();

    Monkey(uint64_t seed, int events);

    bool isDone() const { return played_ >= events_; }
    /// The number of the last event made (1 is the first).
    int getEventNumber() const { return played_; }
    uint64_t getSeed() const { return seed_; }
    /// Scenes left so far, and visits checked against the scene's second visit.
    int getSceneExits() const { return sceneExits_; }
    int getRevisitsChecked() const { return revisitsChecked_; }

    /// The next event, aimed at what the running scene shows now.
    ScriptCommand next();
    /// Runs after every frame; empty, or what went wrong.
    std::string checkFrame();
    /// One line per scene: its visits and the most its count grew above its second visit.
    std::string summary() const;

    /// For the test that proves the heap check: from now on each counted
    /// visit loses a picture of `side` x `side` pixels on purpose (0: none).
    /// A soak whose environment has VARNELLE_SOAK_LOSE_PICTURE=side starts so.
    void losePictureAtEachVisit(int side) { losePictureSide_ = side; }

    /// The command that replays the soak up to the current event, for the
    /// failure report: `program` and its options before --monkey.
    void setProgram(const std::string& programAndOptions);
    std::string replayCommand() const;
    /// From now on a crash (a fatal signal or a sanitizer report) prints the
    /// seed, the event and the replay command before the process ends.
    void reportCrashes();

private:
    struct Census {
        size_t nodes = 0;
        size_t textures = 0;
        size_t heap = 0;
    };
    struct SceneRecord {
        int visits = 0;
        Census second;  // the count of the second visit
        Census growth;  // the most any later visit was above it
    };
    /// Lets what runs beside the scene finish (background writers, decodes)
    /// and unused textures go, then counts.
    static Census takeCensus();
    /// Empty, or which part of `now` is past its bound above `base`.
    static std::string overBound(const Census& now, const Census& base);
    uint64_t random();
    /// A whole number in [0, n).
    int below(int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); }
    float between(float low, float high);
    /// A point on a node that can be hit (most of the time), else anywhere.
    void pickPoint(float& x, float& y);
    static std::string sceneName(stage::Scene* scene);

    void prepareCrashNote();

    std::string program_ = "varnelle";
    uint64_t seed_;
    uint64_t state_;
    int events_;
    int played_ = 0;
    bool inBackground_ = false;

    stage::Scene* lastScene_ = nullptr;  // not retained: only compared
    int framesInScene_ = 0;
    int eventsInScene_ = 0;
    bool counted_ = false;
    std::string currentName_;
    int sceneExits_ = 0;
    int revisitsChecked_ = 0;
    std::map<std::string, SceneRecord> scenes_;
    int losePictureSide_ = 0;
};

}  // namespace varnelle::desktop
