/*
 * Stands in for a sound device: each method that acts first appends what it was asked to one
 * shared list, and the music and volume methods then update the few fields the query methods read.
 * No sound file is opened, so a path need not exist. Tests read the list as text through
 * callStrings, which formats the entries in call order.
 */
#include "support/RecordingAudioEngine.h"

#include <algorithm>
#include <cstdio>

namespace stage {

std::string RecordingAudioEngine::Call::toString() const {
    char number[32];
    // The arrow part shows the id handed out, as in "playEffect(tap.wav, false) -> 1"; music has
    // no id, so its text ends at the bracket.
    if (name == "playBackgroundMusic" || name == "playEffect") {
        return name + "(" + path + ", " + (flag ? "true" : "false") + ")" +
               (name == "playEffect" ? " -> " + std::to_string(id) : "");
    }
    if (name == "stopBackgroundMusic") return name + "(" + (flag ? "true" : "false") + ")";
    if (name == "setBackgroundMusicVolume" || name == "setEffectsVolume") {
        // %g drops trailing zeros, so 0.5f prints as "0.5" and 1.0f as "1".
        std::snprintf(number, sizeof(number), "%g", static_cast<double>(volume));
        return name + "(" + number + ")";
    }
    if (name == "stopEffect") return name + "(" + std::to_string(id) + ")";
    // A call whose path argument is empty prints as "name()", just like one that takes no path.
    if (!path.empty()) return name + "(" + path + ")";
    return name + "()";
}

void RecordingAudioEngine::record(const char* name, const std::string& path, bool flag, float volume,
                                  unsigned int id) {
    calls_.push_back(Call{name, path, flag, volume, id});
}

std::vector<std::string> RecordingAudioEngine::callStrings() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const Call& call : calls_) out.push_back(call.toString());
    return out;
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, loop);
    musicPath_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", {}, releaseData);
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void RecordingAudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
    // The path outlives stopBackgroundMusic, so a rewind after a stop counts as playing again.
    // Before any play, or after end(), there is no path and the state stays as it is.
    if (!musicPath_.empty()) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume", {}, false, volume);
    // The list keeps the value as passed while the getter gives the clamped one: 1.5 is recorded
    // as "1.5" but reads back as 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void RecordingAudioEngine::preloadEffect(const std::string& path) { record("preloadEffect", path); }

unsigned int RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
    unsigned int id = nextId_++;
    record("playEffect", path, loop, 0, id);
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned int id) { record("stopEffect", {}, false, 0, id); }
void RecordingAudioEngine::pauseAllEffects() { record("pauseAllEffects"); }
void RecordingAudioEngine::resumeAllEffects() { record("resumeAllEffects"); }
void RecordingAudioEngine::stopAllEffects() { record("stopAllEffects"); }
void RecordingAudioEngine::unloadEffect(const std::string& path) { record("unloadEffect", path); }

void RecordingAudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume", {}, false, volume);
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Volumes, recorded calls and the id counter survive, so effect ids keep rising afterwards.
void RecordingAudioEngine::end() {
    record("end");
    musicPlaying_ = false;
    musicPaused_ = false;
    musicPath_.clear();
}

}  // namespace stage
