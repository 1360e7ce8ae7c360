// The SDL_mixer audio engine: music through the mixer's music stream, effects
// as cached chunks on mixing channels (more channels are allocated when all
// are busy). The device opens on first use at 44.1 kHz stereo; when it cannot
// be opened (no audio device), every call is accepted and plays nothing.
// Headless runs select SDL's dummy driver (SDL_AUDIODRIVER=dummy). The mixer
// is process-wide, so only one engine should have the device open at a time
// (AudioEngine::get()'s, or a test's own). Owns its chunks and music; main
// thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "stage/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage {

class SdlAudioEngine : public AudioEngine {
public:
    SdlAudioEngine() = default;
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

    void end() override;

    /// True once the device is open (after the first call that needs it).
    bool isDeviceOpen() const { return open_; }
    /// True while the effect started with `id` is still sounding.
    bool isEffectPlaying(unsigned int id) const;
    /// Number of effect files whose data is loaded.
    size_t getLoadedEffectCount() const { return chunks_.size(); }

private:
    bool ensureOpen();
    bool loadMusic(const std::string& path);
    Mix_Chunk* chunkFor(const std::string& path);
    int channelOf(unsigned int id) const;

    bool open_ = false;
    bool openFailed_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;

    Mix_Music* music_ = nullptr;  // owned
    std::string musicPath_;
    bool musicLoop_ = false;

    std::map<std::string, Mix_Chunk*> chunks_;  // owned, by content path
    std::vector<unsigned int> channelIds_;      // effect id last started on each channel
    unsigned int nextId_ = 1;
};

}  // namespace stage
