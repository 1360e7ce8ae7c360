// The test set-up shared by the bridge, utility, application and platform
// tests: a manual clock, a recording audio engine, a private writable folder,
// a clean director of 768 x 1024 pixels, fresh RVUtils state, and an
// in-process transport that records every outgoing action and answers "ask"
// actions from a table.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/utils/RVInProcessTransport.h"
#include "framework/utils/RVUtils.h"
#include "stage/audio/AudioEngine.h"
#include "stage/audio/RecordingAudioEngine.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Clock.h"
#include "stage/core/Director.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/NotificationCenter.h"
#include "stage/services/UserDefault.h"

namespace varnelle::test {

struct SentAction {
    int action;
    int tag;  // -1 for actions sent without a callback tag
    std::string argument;
    bool withCallback;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int s_counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("varnelle-bridge-" + std::to_string(getpid()) + "-" + std::to_string(++s_counter));
        std::filesystem::create_directories(folder_);
        stage::Clock::install(&clock);
        stage::AudioEngine::install(&audio);
        stage::FileUtils::getInstance()->setWritablePathForTests(folder_.string() + "/");
        stage::UserDefault::destroyInstance();
        stage::Director::getInstance()->reset(stage::Size(768, 1024));
        RVUtils::resetStateForTests();
        transport.setSendHandler([this](int action, int tag, const std::string& argument, bool withCallback) {
            sent.push_back({action, tag, argument, withCallback});
        });
        transport.setAskHandler([this](int action, const std::string& argument) {
            asked.push_back({action, -1, argument, false});
            auto found = answers.find(action);
            return found == answers.end() ? std::string() : found->second;
        });
        RVBridgeTransport::install(&transport);
    }

    void TearDown() override {
        RVBridgeTransport::install(nullptr);
        stage::Director::getInstance()->reset(stage::Size(768, 1024));
        RVUtils::resetStateForTests();
        stage::TextureCache::destroyInstance();
        stage::NotificationCenter::destroyInstance();
        stage::UserDefault::destroyInstance();
        stage::FileUtils::getInstance()->setWritablePathForTests("");
        stage::AudioEngine::install(nullptr);
        stage::Clock::install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// Advances the clock and runs one frame, `frames` times.
    void stepFrames(int frames, int millisPerFrame = 16) {
        for (int i = 0; i < frames; ++i) {
            clock.advanceMillis(millisPerFrame);
            stage::Director::getInstance()->mainLoop();
        }
    }

    /// The actions sent so far with this code.
    std::vector<SentAction> sentWithCode(int action) const {
        std::vector<SentAction> result;
        for (const auto& s : sent) {
            if (s.action == action) result.push_back(s);
        }
        return result;
    }

    std::string folder() const { return folder_.string(); }

    stage::ManualClock clock;
    stage::RecordingAudioEngine audio;
    RVInProcessTransport transport;
    std::vector<SentAction> sent;
    std::vector<SentAction> asked;
    std::map<int, std::string> answers;

private:
    std::filesystem::path folder_;
};

/// A handler target that records every answer delivered to it.
class AnswerRecorder : public stage::Ref {
public:
    AnswerRecorder() = default;
    void onAnswer(int tag, const char* value) { answers.emplace_back(tag, value); }
    std::vector<std::pair<int, std::string>> answers;
};

}  // namespace varnelle::test
