// An audio engine that plays nothing and records every call with its
// arguments, for tests of the code that drives the audio engine. It keeps the
// state a real engine reports (music playing and paused, volumes) and hands
// out effect ids 1, 2, 3... Install it with AudioEngine::install. Main thread
// only.
#pragma once

#include <string>
#include <vector>

#include "stage/audio/AudioEngine.h"

namespace stage {

class RecordingAudioEngine : public AudioEngine {
public:
    struct Call {
        std::string name;     // the method, e.g. "playEffect"
        std::string path;     // the path argument, or empty
        bool flag = false;    // loop or releaseData, when the method takes one
        float volume = 0;     // the volume argument, when the method takes one
        unsigned int id = 0;  // the id passed in or handed out
        /// "name(path, flag)" and the like: the call as it would be written.
        std::string toString() const;
    };

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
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

    const std::vector<Call>& calls() const { return calls_; }
    /// Every recorded call written out with Call::toString, in order.
    std::vector<std::string> callStrings() const;
    /// Forgets the recorded calls; the state is kept.
    void clearCalls() { calls_.clear(); }

private:
    void record(const char* name, const std::string& path = {}, bool flag = false, float volume = 0,
                unsigned int id = 0);

    std::vector<Call> calls_;
    std::string musicPath_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned int nextId_ = 1;
};

}  // namespace stage
