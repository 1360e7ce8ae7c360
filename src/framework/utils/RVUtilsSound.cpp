// The sound and music members of RVUtils: the stored mute switches, the
// music the game wants (restarted or resumed after a mute or a pause) and the
// effect catalogue. Main (game) thread only.
#include "framework/utils/RVUtils.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/services/UserDefault.h"

namespace {

constexpr const char* kTag = "RVUtils";
constexpr const char* kMusicMuteKey = "isBGMusicMute";
constexpr const char* kEffectMuteKey = "isEffectMute";

stage::AudioEngine* audio() { return stage::AudioEngine::get(); }

void storeSwitch(const char* key, int value) {
    stage::UserDefault* settings = stage::UserDefault::getInstance();
    settings->setIntegerForKey(key, value);
    settings->flush();
}

}  // namespace

// The value -1 means the setting has not been read yet; the getters replace it with the stored
// value on first use, and after that 0 is unmuted and 1 is muted.
int RVUtils::s_bgMusicMute = -1;
int RVUtils::s_effectMute = -1;
bool RVUtils::s_volume0Mute = true;
float RVUtils::s_bgMusicVolume = 1.0f;
// True when an unmute in pause mode must start s_currentBGMusic from the beginning. Muting clears
// it, so a track that was only paused is resumed where it stood.
bool RVUtils::s_bgMusicChanged = true;
// Records that the game wants music, not that it can be heard: it stays true through a mute and
// through pauseMusic, and only stopBackgroundMusic clears it.
bool RVUtils::s_bgMusicIsPlaying = false;
std::string RVUtils::s_currentBGMusic;
// Parallel to s_effectVector: entry i here is the key of path i there, so both must grow and be
// cleared together.
std::vector<std::string> RVUtils::s_effectKeyVector;
std::vector<std::string> RVUtils::s_effectVector;

// ---- Mute state ---------------------------------------------------------------------

bool RVUtils::getIsBGMusicMute() {
    if (s_bgMusicMute == -1)
        s_bgMusicMute = stage::UserDefault::getInstance()->getIntegerForKey(kMusicMuteKey, 0);
    return s_bgMusicMute == 1;
}

bool RVUtils::getIsEffectMute() {
    if (s_effectMute == -1)
        s_effectMute = stage::UserDefault::getInstance()->getIntegerForKey(kEffectMuteKey, 0);
    return s_effectMute == 1;
}

void RVUtils::setIsBGMusicMute(bool mute) {
    // The unread state -1 never matches, so the first call always stores.
    int state = mute ? 1 : 0;
    if (state == s_bgMusicMute) return;
    s_bgMusicMute = state;
    storeSwitch(kMusicMuteKey, state);
    // With no music wanted the engine is left alone; playBackgroundMusic checks the switch itself
    // when a track is requested.
    if (!s_bgMusicIsPlaying) return;

    if (mute) {
        if (s_volume0Mute) {
            audio()->setBackgroundMusicVolume(0);
        } else {
            audio()->pauseBackgroundMusic();
        }
        s_bgMusicChanged = false;
    } else if (s_volume0Mute) {
        audio()->setBackgroundMusicVolume(s_bgMusicVolume);
    } else if (s_bgMusicChanged) {
        audio()->playBackgroundMusic(s_currentBGMusic, true);
    } else {
        audio()->resumeBackgroundMusic();
    }
}

void RVUtils::setIsEffectMute(bool mute) {
    int state = mute ? 1 : 0;
    if (state == s_effectMute) return;
    s_effectMute = state;
    storeSwitch(kEffectMuteKey, state);

    if (mute) {
        if (s_volume0Mute) {
            audio()->setEffectsVolume(0);
        } else {
            audio()->pauseAllEffects();
        }
    } else if (s_volume0Mute) {
        audio()->setEffectsVolume(1.0f);
    } else {
        audio()->resumeAllEffects();
    }
}

// Nothing already muted is converted, so change the mode while unmuted: a mute made by pausing
// would otherwise be undone by a volume change, which leaves the sound paused.
void RVUtils::setVolume0ToMute(bool volume0) { s_volume0Mute = volume0; }

// ---- Background music -----------------------------------------------------------------

void RVUtils::playBackgroundMusic(const char* path) {
    if (!path) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "playBackgroundMusic", "no path");
        return;
    }
    s_currentBGMusic = path;
    s_bgMusicChanged = true;
    s_bgMusicIsPlaying = true;
    if (getIsBGMusicMute()) {
        // Outside volume-zero mode the unmute starts it (s_bgMusicChanged is set).
        if (!s_volume0Mute) return;
        // A mute read from the settings at startup has not touched the engine yet, so the volume
        // is zeroed here before the track starts silently.
        audio()->setBackgroundMusicVolume(0);
    }
    audio()->playBackgroundMusic(s_currentBGMusic, true);
}

void RVUtils::stopBackgroundMusic() {
    if (s_bgMusicIsPlaying) audio()->stopBackgroundMusic(false);
    // The path is kept, but with this flag cleared resumeMusic and later mute changes leave the
    // music alone.
    s_bgMusicIsPlaying = false;
}

void RVUtils::setBackgroundMusicVolume(float volume) {
    s_bgMusicVolume = volume;
    // The value is only remembered here, since passing it on would make muted music audible. For
    // example, 0.4 set during a mute reaches the engine when the playing music is unmuted.
    if (s_volume0Mute && getIsBGMusicMute()) return;
    audio()->setBackgroundMusicVolume(volume);
}

float RVUtils::getBackgroundMusicVolume() { return s_bgMusicVolume; }

void RVUtils::pauseMusic() {
    s_bgMusicChanged = true;
    if (getIsBGMusicMute()) return;
    // Stopped rather than paused, so that resumeMusic starts it afresh.
    if (s_bgMusicIsPlaying) audio()->stopBackgroundMusic(false);
    audio()->stopAllEffects();
}

void RVUtils::resumeMusic() {
    if (getIsBGMusicMute() || !s_bgMusicIsPlaying) return;
    audio()->playBackgroundMusic(s_currentBGMusic, true);
}

void RVUtils::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }

void RVUtils::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }

// ---- Effects ----------------------------------------------------------------------------

void RVUtils::addEffect(const char* key, const char* path) {
    if (!key || !path) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "addEffect", "no key or path");
        return;
    }
    // Duplicates are not checked here: a repeated key adds a second entry, which only its index
    // can reach, because the key lookup returns the first match.
    s_effectKeyVector.emplace_back(key);
    s_effectVector.emplace_back(path);
    audio()->preloadEffect(path);
}

// For example "sound/v1.2/hit.mp3" becomes "hit.mp3" and then "hit"; a null path gives an empty
// key.
std::string RVUtils::effectKeyOfPath(const char* path) {
    std::string name = path ? path : "";
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // A dot in a folder name is not an extension: only the file name is searched.
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

void RVUtils::addEffect(const char* path) {
    if (!path) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "addEffect", "no path");
        return;
    }
    addEffect(effectKeyOfPath(path).c_str(), path);
}

void RVUtils::addEffectOnce(const char* path) {
    if (!path) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "addEffectOnce", "no path");
        return;
    }
    // Files of the same name in different folders share a key, so after "a/hit.mp3" the path
    // "b/hit.mp3" is not added.
    std::string key = effectKeyOfPath(path);
    if (getEffectIndexByKey(key.c_str()) == -1) addEffect(key.c_str(), path);
}

int RVUtils::getEffectIndexByKey(const char* key) {
    if (!key) return -1;
    for (size_t i = 0; i < s_effectKeyVector.size(); ++i) {
        if (s_effectKeyVector[i] == key) return static_cast<int>(i);
    }
    return -1;
}

unsigned int RVUtils::playEffect(const char* key, bool loop) {
    // An unknown or null key becomes index -1, which the range check in playEffectForceByIndex
    // turns into kNoEffect.
    return playEffectByIndex(getEffectIndexByKey(key), loop);
}

unsigned int RVUtils::playEffectByIndex(int index, bool loop) {
    if (getIsEffectMute()) {
        if (!s_volume0Mute) return kNoEffect;
        // The effect is started silently rather than skipped, so the caller still gets the
        // engine's id and a looping effect can be heard after an unmute.
        audio()->setEffectsVolume(0);
    }
    return playEffectForceByIndex(index, loop);
}

unsigned int RVUtils::playEffectForce(const char* key, bool loop) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop);
}

unsigned int RVUtils::playEffectForceByIndex(int index, bool loop) {
    if (index < 0 || static_cast<size_t>(index) >= s_effectVector.size()) return kNoEffect;
    return audio()->playEffect(s_effectVector[static_cast<size_t>(index)], loop);
}

void RVUtils::stopEffect(unsigned int id) { audio()->stopEffect(id); }

void RVUtils::stopAllEffect() { audio()->stopAllEffects(); }

void RVUtils::releaseEffect(const char* path) {
    if (path) audio()->unloadEffect(path);
}

void RVUtils::clearEffect() {
    // The paths are needed for unloading, so the vectors are cleared afterwards; indexes obtained
    // earlier no longer refer to these effects.
    for (const std::string& path : s_effectVector) audio()->unloadEffect(path);
    s_effectKeyVector.clear();
    s_effectVector.clear();
}
