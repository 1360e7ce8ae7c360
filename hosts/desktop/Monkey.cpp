#include "Monkey.h"

#include <cxxabi.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/nodes/RVBase.h"
#include "framework/utils/RVScreenshotWriter.h"
#include "framework/utils/RVUtils.h"
#include "model/DesignAutosave.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace varnelle::desktop {

namespace {

using Kind = ScriptCommand::Kind;

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

/// Centres of the nodes a finger can hit now: framework nodes that take
/// clicks or moves, enabled and visible, inside the screen.
void collectTargets(stage::Node* node, const stage::Size& screen, std::vector<stage::Point>& out) {
    if (!node->isVisible()) return;
    if (auto* base = dynamic_cast<RVBase*>(node)) {
        if ((base->isClickAble() || base->moveAble) && base->isEnabled() &&
            RVUtils::isVisibleInParent(node)) {
            const stage::Size size = node->getContentSize();
            const stage::Point centre =
                node->convertToWorldSpace(stage::Point(size.width / 2, size.height / 2));
            if (centre.x >= 0 && centre.y >= 0 && centre.x <= screen.width && centre.y <= screen.height)
                out.push_back(centre);
        }
    }
    for (stage::Node* child : node->getChildren()) collectTargets(child, screen, out);
}

// The crash note, written from a signal handler: made before each event so
// the handler only writes bytes.
char g_crashNote[1024] = "";

void writeCrashNote() {
    if (g_crashNote[0]) (void)!::write(2, g_crashNote, std::strlen(g_crashNote));
}

void onFatalSignal(int signal) {
    writeCrashNote();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define VARNELLE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARNELLE_SANITIZED 1
#endif
#ifdef VARNELLE_SANITIZED
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNELLE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARNELLE_ASAN 1
#endif
#ifdef VARNELLE_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

size_t Monkey::heapInUse() {
#ifdef VARNELLE_ASAN
    // The sanitizer's allocator serves every malloc; the C library's counts stay empty.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

void Monkey::setProgram(const std::string& programAndOptions) { program_ = programAndOptions; }

std::string Monkey::replayCommand() const {
    return program_ + " --monkey " + std::to_string(seed_) + " --events " + std::to_string(played_);
}

void Monkey::prepareCrashNote() {
    std::snprintf(g_crashNote, sizeof g_crashNote,
                  "\nmonkey: CRASHED at event %d of %d (seed %llu)\n  replay: %s\n", played_, events_,
                  static_cast<unsigned long long>(seed_), replayCommand().c_str());
}

void Monkey::reportCrashes() {
    prepareCrashNote();
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(signal, onFatalSignal);
#ifdef VARNELLE_SANITIZED
    __sanitizer_set_death_callback(writeCrashNote);
#endif
}

Monkey::Monkey(uint64_t seed, int events) : seed_(seed), state_(seed), events_(events) {
    if (const char* side = std::getenv("VARNELLE_SOAK_LOSE_PICTURE")) {
        losePictureAtEachVisit(std::clamp(std::atoi(side), 0, 4096));
        if (losePictureSide_ > 0)
            std::printf("monkey: losing a %dx%d picture at every visit, on purpose\n", losePictureSide_,
                        losePictureSide_);
    }
}

uint64_t Monkey::random() {
    // splitmix64: the same numbers on every platform and library.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Monkey::between(float low, float high) {
    return low + (high - low) * static_cast<float>(random() >> 40) / static_cast<float>(1ull << 24);
}

void Monkey::pickPoint(float& x, float& y) {
    stage::Director* director = stage::Director::getInstance();
    const stage::Size screen = director->getWinSize();
    std::vector<stage::Point> targets;
    if (stage::Scene* scene = director->getRunningScene()) collectTargets(scene, screen, targets);
    if (!targets.empty() && below(10) < 8) {
        const stage::Point& p = targets[static_cast<size_t>(below(static_cast<int>(targets.size())))];
        // Somewhere on the node's middle, not always its exact centre.
        x = p.x + between(-12, 12);
        y = p.y + between(-12, 12);
        return;
    }
    x = between(0, screen.width);
    y = between(0, screen.height);
}

ScriptCommand Monkey::next() {
    ++played_;
    prepareCrashNote();
    ScriptCommand c;
    c.line = played_;
    // A scene that has just come in is counted before anything touches it.
    if (!counted_) {
        c.kind = Kind::kWaitFrames;
        c.frames = kSettleFrames + 1 - framesInScene_;
        return c;
    }
    // A game in the background only waits to come back.
    if (inBackground_) {
        inBackground_ = false;
        c.kind = Kind::kForeground;
        return c;
    }
    const int roll = below(200);
    if (++eventsInScene_ > kStuckEvents || roll == 199) {
        eventsInScene_ = 0;
        c.kind = Kind::kRestart;
        return c;
    }
    float x = 0, y = 0;
    pickPoint(x, y);
    const int percent = roll / 2;
    if (percent < 42) {
        c.kind = Kind::kTap;
        c.values[0] = x;
        c.values[1] = y;
    } else if (percent < 57) {
        c.kind = Kind::kDrag;
        c.values[0] = x;
        c.values[1] = y;
        c.values[2] = x + between(-300, 300);
        c.values[3] = y + between(-300, 300);
        c.milliseconds = 100 + below(400);
    } else if (percent < 64) {
        // A hold: a press that stays put.
        c.kind = Kind::kDrag;
        c.values[0] = c.values[2] = x;
        c.values[1] = c.values[3] = y;
        c.milliseconds = 600 + below(900);
    } else if (percent < 70) {
        c.kind = Kind::kPinch;
        c.values[0] = x;
        c.values[1] = y;
        c.values[2] = between(40, 300);
        c.values[3] = between(40, 300);
    } else if (percent < 76) {
        c.kind = Kind::kKey;
        c.text = "back";
    } else if (percent < 79) {
        c.kind = Kind::kKey;
        c.text = "menu";
    } else if (percent < 82) {
        c.kind = Kind::kBackground;
        inBackground_ = true;
    } else if (percent < 84) {
        c.kind = Kind::kLoseContext;
    } else {
        c.kind = Kind::kWaitFrames;
        c.frames = 1 + below(90);
    }
    return c;
}

std::string Monkey::sceneName(stage::Scene* scene) {
    const stage::Scene& self = *scene;
    std::string name = demangled(typeid(self).name());
    // The game's scenes are often a plain scene holding the scene's layer.
    if (!scene->getChildren().empty()) {
        const stage::Node& layer = *scene->getChildren().at(0);
        name += '/';
        name += demangled(typeid(layer).name());
    }
    return name;
}

Monkey::Census Monkey::takeCensus() {
    // A count taken while a design is still being written or a picture
    // decoded sees that moment, not the scene: let them finish. Textures no
    // node uses go, as the game lets them go at its own times.
    DesignAutosave::waitForAllWriters();
    RVScreenshotWriter::getInstance()->waitUntilWritten();
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    cache->waitForAsyncDecodes();
    cache->removeUnusedTextures();
    // What the cache holds is bounded by the resident bytes; the rest
    // (labels, render textures, nodes) belongs to scenes and must go with them.
    return Census{stage::Node::getLiveCount(), stage::Texture2D::getLiveCount() - cache->getTextureCount(),
                  heapInUse()};
}

std::string Monkey::overBound(const Census& now, const Census& base) {
    char text[256] = "";
    if (now.nodes > base.nodes + kNodeSlack) {
        std::snprintf(text, sizeof text, "%zu live nodes, %zu more than at its second visit (bound %zu)",
                      now.nodes, now.nodes - base.nodes, kNodeSlack);
    } else if (now.textures > base.textures + kTextureSlack) {
        std::snprintf(text, sizeof text,
                      "%zu textures outside the cache, %zu more than at its second visit (bound %zu)",
                      now.textures, now.textures - base.textures, kTextureSlack);
    } else if (now.heap > base.heap + kHeapSlack) {
        std::snprintf(text, sizeof text,
                      "%.1f MB of heap in use, %.1f MB more than at its second visit (bound %zu MB)",
                      static_cast<double>(now.heap) / (1 << 20),
                      static_cast<double>(now.heap - base.heap) / (1 << 20), kHeapSlack >> 20);
    }
    return text;
}

std::string Monkey::checkFrame() {
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    const size_t bytes = cache->getResidentBytes();
    if (bytes > kTextureByteBound) {
        return "resident texture bytes " + std::to_string(bytes) + " over the bound of " +
               std::to_string(kTextureByteBound);
    }

    stage::Director* director = stage::Director::getInstance();
    stage::Scene* scene = director->getRunningScene();
    if (!scene) return std::string();
    // A new scene (or one still on its way in) starts its count again.
    if (scene != lastScene_ || director->getNextScene()) {
        if (scene != lastScene_ && lastScene_) ++sceneExits_;
        lastScene_ = scene;
        eventsInScene_ = 0;
        framesInScene_ = 0;
        counted_ = false;
        return std::string();
    }
    if (counted_ || ++framesInScene_ < kSettleFrames) return std::string();
    counted_ = true;
    const std::string name = sceneName(scene);
    if (name.find("Transition") != std::string::npos) return std::string();
    currentName_ = name;
    if (losePictureSide_ > 0) {
        // Lost on purpose (the test of this check): kept and never given back,
        // in a list that outlives the program's own exit (still reachable, so
        // that the leak checker at exit stays quiet).
        static auto* lost = new std::vector<stage::Image*>();
        stage::Image* picture = stage::Image::create();
        picture->initWithSize(losePictureSide_, losePictureSide_);
        picture->retain();
        lost->push_back(picture);
    }
    const Census now = takeCensus();
    SceneRecord& record = scenes_[name];
    ++record.visits;
    if (record.visits == 1) {
        std::printf(
            "monkey: event %d, scene %s first counted: %zu nodes, %zu textures outside the cache, "
            "%.1f MB of heap\n",
            played_, name.c_str(), now.nodes, now.textures, static_cast<double>(now.heap) / (1 << 20));
        std::fflush(stdout);
        return std::string();
    }
    if (record.visits == 2) {
        record.second = now;
        return std::string();
    }
    ++revisitsChecked_;
    const Census& base = record.second;
    auto above = [](size_t value, size_t baseValue) { return value > baseValue ? value - baseValue : 0; };
    record.growth.nodes = std::max(record.growth.nodes, above(now.nodes, base.nodes));
    record.growth.textures = std::max(record.growth.textures, above(now.textures, base.textures));
    record.growth.heap = std::max(record.growth.heap, above(now.heap, base.heap));
    const std::string problem = overBound(now, base);
    if (problem.empty()) return std::string();
    // (Appended piece by piece: the optimised build takes a chain of + for overlapping copies.)
    std::string text = "scene ";
    text += name;
    text += " came back (visit ";
    text += std::to_string(record.visits);
    text += ") with ";
    text += problem;
    text += ": something of the visits in between stayed alive";
    return text;
}

std::string Monkey::summary() const {
    std::string text;
    for (const auto& [name, record] : scenes_) {
        char line[384];
        std::snprintf(line, sizeof line,
                      "monkey: scene %s: %d visits; most above its second visit: %zu nodes, %zu textures, "
                      "%.1f MB of heap\n",
                      name.c_str(), record.visits, record.growth.nodes, record.growth.textures,
                      static_cast<double>(record.growth.heap) / (1 << 20));
        text += line;
    }
    return text;
}

}  // namespace varnelle::desktop
