/*
 * Runs the library under test control between begin and end, with one heap-allocated state holding
 * the manual clock, the recording audio engine and the recorder. Time moves only through
 * stepFrames; answers and notifications that arrive meanwhile are stored by the recorder as text
 * and read back joined by semicolons. Most functions do nothing or return an empty result while no
 * state exists, but showMessage and the texture functions go straight to the library.
 */
#include "support/jvm/VarnelleTestHook.h"

#include <vector>

#include "framework/utils/RVUtils.h"
#include "platform/VarnelleHost.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Clock.h"
#include "stage/base/Create.h"
#include "stage/base/RefPtr.h"
#include "stage/base/String.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/NotificationCenter.h"
#include "stage/services/UserDefault.h"
#include "support/RecordingAudioEngine.h"

namespace {

class Recorder : public stage::Ref {
public:
    static Recorder* create() { return stage::makeAutoreleased(new Recorder()); }
    // Joining copies the characters, so `value` need not outlive the call. Tag 7 with value "1" is
    // stored as "7:1".
    void onAnswer(int tag, const char* value) { answers.push_back(std::to_string(tag) + ":" + value); }
    void onNotification(stage::Ref* object) {
        // A null object or one that is not a String gives an empty payload, so the entry is just
        // "name:".
        auto* payload = dynamic_cast<stage::String*>(object);
        posts.push_back(currentName + ":" + (payload ? payload->getString() : std::string()));
    }

    std::vector<std::string> answers;
    std::vector<std::string> posts;
    // The callback receives only the object, so the name being observed is kept here to label each
    // post.
    std::string currentName;
};

struct HookState {
    stage::ManualClock clock;
    stage::RecordingAudioEngine audio;
    stage::RefPtr<Recorder> recorder;
    stage::Scene* firstScene = nullptr;  // identity only, never dereferenced
    std::vector<std::string> observed;
};

HookState* s_state = nullptr;

std::string joined(const std::vector<std::string>& items) {
    std::string result;
    for (const auto& item : items) {
        // Items here hold at least a colon or a method name, so the result is empty only before
        // the first one and no separator leads the text.
        if (!result.empty()) result += ";";
        result += item;
    }
    return result;
}

}  // namespace

namespace VarnelleTestHook {

void begin(int widthPixels, int heightPixels, const std::string& writableFolder) {
    if (s_state) end();
    s_state = new HookState();
    s_state->recorder = Recorder::create();
    // Clock and audio engine go in before initialise, so that start-up already runs on them.
    stage::Clock::install(&s_state->clock);
    stage::AudioEngine::install(&s_state->audio);
    // Dropped before the folder changes, so that settings used from here on do not come from an
    // object made under the old folder.
    stage::UserDefault::destroyInstance();
    stage::FileUtils::getInstance()->setWritablePathForTests(writableFolder);
    VarnelleHost::initialise(widthPixels, heightPixels);
    s_state->firstScene = stage::Director::getInstance()->getRunningScene();
}

void end() {
    if (!s_state) return;
    // The library shuts down while the test clock and audio engine are still installed. The
    // recorder is then detached from notifications and callbacks, and both installs are undone,
    // before the delete: the clock and engine are members of the state, and the installed pointers
    // would otherwise dangle.
    VarnelleHost::shutdown();
    stage::NotificationCenter::getInstance()->removeAllObservers(s_state->recorder.get());
    RVUtils::cancelActionCallback(s_state->recorder.get());
    stage::Director::getInstance()->reset(stage::Size(1, 1));
    stage::UserDefault::destroyInstance();
    stage::FileUtils::getInstance()->setWritablePathForTests("");
    stage::AudioEngine::install(nullptr);
    stage::Clock::install(nullptr);
    delete s_state;
    s_state = nullptr;
}

void stepFrames(int frames, int millisPerFrame) {
    if (!s_state) return;
    for (int i = 0; i < frames; ++i) {
        // Time moves before the frame runs, so the frame sees the step: 3 frames of 16 ms leave
        // the clock 48 ms further on.
        s_state->clock.advanceMillis(millisPerFrame);
        VarnelleHost::runFrame();
    }
}

void showMessageYesNo(const std::string& message, int tag) {
    if (!s_state) return;
    RVUtils::showMessageYesNo(message.c_str(), tag, s_state->recorder.get(),
                              rvcallback_selector(Recorder::onAnswer));
}

void showMessage(const std::string& message) { RVUtils::showMessage(message.c_str()); }

std::string deliveredAnswers() { return s_state ? joined(s_state->recorder->answers) : std::string(); }

void observeNotification(const std::string& name) {
    if (!s_state) return;
    // Removing first keeps a single registration, so repeating a name does not record its posts
    // twice. Posts already stored keep the name they were recorded under.
    stage::NotificationCenter::getInstance()->removeAllObservers(s_state->recorder.get());
    s_state->recorder->currentName = name;
    stage::NotificationCenter::getInstance()->addObserver(s_state->recorder.get(),
                                                          callfuncO_selector(Recorder::onNotification), name);
}

std::string notifications() { return s_state ? joined(s_state->recorder->posts) : std::string(); }

void addUnusedTexture(const std::string& key) {
    stage::Image* image = stage::Image::create();
    if (image && image->initWithSize(1, 1)) stage::TextureCache::getInstance()->addImage(image, key);
}

int textureCount() { return static_cast<int>(stage::TextureCache::getInstance()->getTextureCount()); }

std::string audioCalls() { return s_state ? joined(s_state->audio.callStrings()) : std::string(); }

bool isSplashRunning() {
    // Compares addresses only, since the first scene may be gone by now; false when no begin is in
    // force.
    return s_state && stage::Director::getInstance()->getRunningScene() == s_state->firstScene;
}

}  // namespace VarnelleTestHook
