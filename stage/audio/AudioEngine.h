// The audio engine the game plays sound through: one background-music channel
// (a path played looping or once, paused, resumed, rewound, stopped with its
// data kept for a restart, volume 0..1) and short effects (preloaded and
// cached by path, each play returning an id, stopped one by one or all at
// once, paused and resumed all together, one global effect volume).
// AudioEngine::get() is the process-wide engine: the SDL_mixer engine unless
// another one (a RecordingAudioEngine in tests) was installed. A missing or
// unreadable file is logged and plays nothing; ids are still handed out.
// Main thread only.
#pragma once

#include <string>

namespace stage {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Background music. Paths are content paths (resolved by the engine).
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    /// Starts `path` from its beginning, replacing whatever music was playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Stops the music; its data stays loaded so that it can start again
    /// quickly, unless `releaseData`.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// Starts the current music again from its beginning with its loop flag.
    virtual void rewindBackgroundMusic() = 0;
    /// True while music is playing and not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// 0..1; values outside are clamped.
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Effects. An id is a positive number, unique for the life of the engine.
    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned int playEffect(const std::string& path, bool loop) = 0;
    /// Stops the effect started with `id`; an id that is no longer playing is ignored.
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    /// Stops the effect's plays and frees its data.
    virtual void unloadEffect(const std::string& path) = 0;
    /// 0..1, applied to every effect, playing or started later.
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;

    /// Stops everything and frees all sound data and the device. The engine
    /// may be used again afterwards (it reopens on demand).
    virtual void end() = 0;

    /// The process-wide engine (the SDL_mixer engine unless one was installed).
    static AudioEngine* get();
    /// Installs an engine (not owned; it must outlive its installation), or
    /// the SDL_mixer engine again when null.
    static void install(AudioEngine* engine);
};

}  // namespace stage
