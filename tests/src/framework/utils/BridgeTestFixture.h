// The test set-up shared by the bridge, utility, application and platform
// tests: a clean director of 768 x 1024 pixels on the test environment
// (manual clock, recording audio engine, a writable folder of its own, fresh
// engine and RVUtils state), and an in-process transport that records every
// outgoing action and answers "ask" actions from a table.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/utils/RVInProcessTransport.h"
#include "framework/utils/RVUtils.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/core/Director.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/NotificationCenter.h"
#include "stage/services/UserDefault.h"
#include "support/DirectorFixture.h"

namespace varnelle::test {

struct SentAction {
    int action;
    int tag;  // -1 for actions sent without a callback tag
    std::string argument;
    bool withCallback;
};

class BridgeTest : public stage::test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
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

    /// Advances the clock and runs one frame, `frames` times; the bridge's
    /// hosts step whole milliseconds (16 per frame unless told).
    void stepFrames(int frames, int millisPerFrame = 16) {
        for (int i = 0; i < frames; ++i) {
            clock_.advanceMillis(millisPerFrame);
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

    RVInProcessTransport transport;
    std::vector<SentAction> sent;
    std::vector<SentAction> asked;
    std::map<int, std::string> answers;
};

/// A handler target that records every answer delivered to it.
class AnswerRecorder : public stage::Ref {
public:
    AnswerRecorder() = default;
    void onAnswer(int tag, const char* value) { answers.emplace_back(tag, value); }
    std::vector<std::pair<int, std::string>> answers;
};

}  // namespace varnelle::test
