#include "stage/audio/AudioEngine.h"

#include "stage/audio/SdlAudioEngine.h"

namespace stage {

namespace {
AudioEngine* s_installed = nullptr;

AudioEngine* defaultEngine() {
    // Created on first use and kept for the process: the device opens lazily.
    static SdlAudioEngine* engine = new SdlAudioEngine();
    return engine;
}
}  // namespace

AudioEngine* AudioEngine::get() { return s_installed ? s_installed : defaultEngine(); }

void AudioEngine::install(AudioEngine* engine) { s_installed = engine; }

}  // namespace stage
