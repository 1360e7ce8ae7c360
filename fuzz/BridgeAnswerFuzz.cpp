// Feeds arbitrary host answers through the bridge's callback entry point,
// the function the exported JNI callback and the in-process transport both
// call. An input is a tag (4 bytes), an action (1 byte, mapped onto the
// actions that answer and a few others), a flag byte and the value text (the
// rest, which may hold zero bytes, invalid UTF-8 or nothing). A handler
// waits as a dialog's does; the flag makes it go away before the answer
// arrives, as a scene that has gone does. Frames then run on a manual clock.
// The handler must see exactly the text up to the first zero byte and the
// tag, once, and never after it cancelled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "framework/utils/RVInProcessTransport.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Clock.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"

namespace {

class Waiter : public stage::Ref {
public:
    void onAnswer(int tag, const char* value) {
        ++calls;
        lastTag = tag;
        lastValue = value;
    }
    int calls = 0;
    int lastTag = 0;
    std::string lastValue;
};

stage::ManualClock g_clock;
RVInProcessTransport g_transport;

void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        g_clock.advanceMicros(16667);
        stage::Director::getInstance()->mainLoop();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::makeScratchRoot("bridgefuzz");
    stage::Clock::install(&g_clock);
    stage::Director::getInstance()->reset(stage::Size(768, 1024));
    stage::Director::getInstance()->runWithScene(stage::Scene::create());
    g_transport.setSendHandler([](int, int, const std::string&, bool) {});
    g_transport.setAskHandler([](int, const std::string&) { return std::string(); });
    RVBridgeTransport::install(&g_transport);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    static const int kActions[] = {3, 7, 30, 45, 47, 54, 55, 56, 1, 0, -1, 1000};
    int tag = 0;
    std::memcpy(&tag, data, sizeof tag);
    const int action = kActions[data[4] % (sizeof kActions / sizeof kActions[0])];
    const bool leaveFirst = (data[5] & 1) != 0;
    const std::string value(reinterpret_cast<const char*>(data + 6), size - 6);

    Waiter waiter;
    RVUtils::showMessageYesNo("Really?", tag, &waiter, rvcallback_selector(Waiter::onAnswer));
    if (leaveFirst) RVUtils::cancelActionCallback(&waiter);
    g_transport.answer(tag, value, action);
    runFrames(3);
    RVUtils::cancelActionCallback(&waiter);
    runFrames(1);

    const bool answers = tag != 15 && action != 54 && action != 55 && action != 56;
    if (leaveFirst || !answers) {
        if (waiter.calls != 0) std::abort();
    } else {
        const std::string expected(value.c_str());
        if (waiter.calls != 1 || waiter.lastTag != tag || waiter.lastValue != expected) std::abort();
    }
    stage::AutoreleasePool::getInstance()->drain();
    return 0;
}
