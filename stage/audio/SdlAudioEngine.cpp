/*
 * Calls that start or load sound go through ensureOpen, which opens the device once and remembers
 * a failure until end(). Music occupies a single slot that is reloaded only when the path changes,
 * while effects are cached by path and played on whichever channel is free. channelIds_ runs
 * parallel to the mixer's channels and links the ids handed to callers with the channel playing
 * them. Volumes are kept in members, so they can be set before the device opens and survive end().
 */
#include "stage/audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "AudioEngine";
constexpr int kInitialChannels = 16;

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Content paths resolve through the asset roots; a path found nowhere is
// handed to the mixer as given, whose failure is then logged with the name.
std::string resolvePath(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

}  // namespace

SdlAudioEngine::~SdlAudioEngine() { end(); }

// Either flag makes later calls return at once, so a machine without audio logs the failure once
// rather than on every sound. A failed open undoes the initialisation that preceded it.
bool SdlAudioEngine::ensureOpen() {
    if (open_) return true;
    if (openFailed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(kLogWarn, kTag, "no audio: %s", SDL_GetError());
        openFailed_ = true;
        return false;
    }
    // MP3 and OGG decoders are optional: WAV needs none.
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(wanted) & wanted) != wanted) {
        log(kLogDebug, kTag, "some decoders are missing: %s", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(kLogWarn, kTag, "cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        openFailed_ = true;
        return false;
    }
    open_ = true;
    // The table takes the channel count the mixer reports, not the one requested. An entry of 0
    // means no effect id is attached, which works because ids start at 1.
    channelIds_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    // Volumes set while the device was closed only reached the members, so they are applied here.
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    return true;
}

// Asking for the loaded path again keeps the data, which makes a restart after a plain stop quick.
// A different path frees the old music before loading, so a failed load leaves no music at all.
bool SdlAudioEngine::loadMusic(const std::string& path) {
    if (music_ && musicPath_ == path) return true;
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
    Mix_Music* music = Mix_LoadMUS(resolvePath(path).c_str());
    if (!music) {
        log(kLogWarn, kTag, "cannot load music %s: %s", path.c_str(), Mix_GetError());
        FileUtils::getInstance()->reportAssetFault(path, "is not music that can be decoded");
        return false;
    }
    music_ = music;
    musicPath_ = path;
    return true;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (ensureOpen()) loadMusic(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!ensureOpen() || !loadMusic(path)) return;
    // Remembered so that rewindBackgroundMusic can restart with the same looping.
    musicLoop_ = loop;
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        log(kLogWarn, kTag, "cannot play music %s: %s", path.c_str(), Mix_GetError());
    }
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudioEngine::rewindBackgroundMusic() {
    if (!open_ || !music_) return;
    Mix_PlayMusic(music_, musicLoop_ ? -1 : 0);
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// The returned chunk belongs to chunks_ and is valid until unloadEffect or end() frees it; callers
// must not free it.
Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(resolvePath(path).c_str());
    if (!chunk) {
        // Not cached, so a file that appears later is found then.
        log(kLogWarn, kTag, "cannot load effect %s: %s", path.c_str(), Mix_GetError());
        FileUtils::getInstance()->reportAssetFault(path, "is not a sound that can be decoded");
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    if (ensureOpen()) chunkFor(path);
}

unsigned int SdlAudioEngine::playEffect(const std::string& path, bool loop) {
    // The id is taken before anything can fail, so failed plays also use one up and no two calls
    // share an id.
    unsigned int id = nextId_++;
    if (!ensureOpen()) return id;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return id;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: double them and try once more.
        int count = Mix_AllocateChannels(static_cast<int>(channelIds_.size()) * 2);
        // Growing from 16 to 32 keeps the existing ids in place and gives the new entries 0. New
        // channels start at the mixer's full volume, so the effect volume has to be applied again.
        channelIds_.resize(static_cast<size_t>(count), 0);
        Mix_Volume(-1, mixerVolume(effectsVolume_));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        log(kLogWarn, kTag, "cannot play effect %s: %s", path.c_str(), Mix_GetError());
        return id;
    }
    // Overwriting the entry drops the id of the effect that used this channel before, so stopping
    // that old id cannot silence the new sound.
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

// Id 0 would match the first channel without an effect, which is why callers reject it beforehand.
int SdlAudioEngine::channelOf(unsigned int id) const {
    auto found = std::find(channelIds_.begin(), channelIds_.end(), id);
    return found == channelIds_.end() ? -1 : static_cast<int>(found - channelIds_.begin());
}

bool SdlAudioEngine::isEffectPlaying(unsigned int id) const {
    if (!open_ || id == 0) return false;
    int channel = channelOf(id);
    // An id stays in the table after its sound ends by itself, so the mixer must be asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    if (!open_ || id == 0) return;
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelIds_[static_cast<size_t>(channel)] = 0;
}

void SdlAudioEngine::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudioEngine::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void SdlAudioEngine::unloadEffect(const std::string& path) {
    auto found = chunks_.find(path);
    if (found == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (Mix_GetChunk(static_cast<int>(channel)) == found->second) {
            Mix_HaltChannel(static_cast<int>(channel));
            channelIds_[channel] = 0;
        }
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

// Playback is halted before the chunks and music are freed, and both are freed before the mixer
// closes. If the device is not open, only the failure flag is cleared, which lets the next sound
// try to open it again. nextId_ is not reset, so ids from before end() are not reused.
void SdlAudioEngine::end() {
    if (!open_) {
        openFailed_ = false;
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    channelIds_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    openFailed_ = false;
}

}  // namespace stage
