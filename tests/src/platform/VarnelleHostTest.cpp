/*
 * Calls the host's static entry points in the way a platform would and checks what arrives at the
 * shared director, notification centre and input dispatchers; a last test checks the text
 * conversion for the JVM on its own. Each host test calls initialise first, and the fixture shuts
 * the host down afterwards, because its state is static and would reach into the next test.
 * Observers and delegates are locals of a test, so they are unregistered before the test returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/RVJniTransport.h"
#include "platform/VarnelleHost.h"
#include "src/framework/utils/BridgeTestFixture.h"
#include "stage/core/Scene.h"
#include "stage/input/KeypadDelegate.h"
#include "stage/input/KeypadDispatcher.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDelegate.h"
#include "stage/input/TouchDispatcher.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace varnelle::test {
namespace {

class Host : public BridgeTest {
protected:
    // The host goes down before the base fixture takes away what the host was started on, the
    // reverse of the set-up order.
    void TearDown() override {
        VarnelleHost::shutdown();
        BridgeTest::TearDown();
    }
};

TEST_F(Host, SecondInitialiseIsAContextRecreationThatKeepsTheScene) {
    struct Observer : stage::Ref {
        void onPost(stage::Ref*) { ++posts; }
        int posts = 0;
    } observer;
    // Registered before the first initialise, so the count of 0 after it proves that a plain start
    // posts nothing.
    stage::NotificationCenter::getInstance()->addObserver(&observer, callfuncO_selector(Observer::onPost),
                                                          "event_come_to_foreground");
    VarnelleHost::initialise(768, 1024);
    EXPECT_EQ(observer.posts, 0);
    GameApplication* application = VarnelleHost::getApplication();
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();

    VarnelleHost::initialise(768, 1024);
    EXPECT_EQ(observer.posts, 1);
    EXPECT_EQ(VarnelleHost::getApplication(), application);
    EXPECT_EQ(stage::Director::getInstance()->getRunningScene(), scene);
    stage::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(Host, BackgroundStopsTheLoopAndForegroundStartsIt) {
    VarnelleHost::initialise(768, 1024);
    VarnelleHost::enterBackground();
    stage::Director* director = stage::Director::getInstance();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    // Taken once the loop has stopped, so a frame run in the background would show as a
    // difference.
    uint64_t frames = director->getTotalFrames();
    VarnelleHost::runFrame();
    EXPECT_EQ(director->getTotalFrames(), frames);
    VarnelleHost::enterForeground();
    EXPECT_FALSE(director->isPaused());
    VarnelleHost::runFrame();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

TEST_F(Host, TouchesInSurfacePixelsArriveInDesignPoints) {
    struct Finger : stage::TouchDelegate {
        bool onTouchBegan(stage::Touch* touch) override {
            seen.push_back(touch->getLocation());
            // Claiming the touch is what brings its end to this delegate as well.
            return true;
        }
        void onTouchEnded(stage::Touch* touch) override { seen.push_back(touch->getLocation()); }
        std::vector<stage::Point> seen;
    } finger;
    VarnelleHost::initialise(1536, 2048);  // two pixels per point
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&finger, 0, true);
    const int ids[] = {3};
    const float xs[] = {200};
    const float ys[] = {48};
    VarnelleHost::touchesBegan(1, ids, xs, ys);
    const float endXs[] = {0};
    const float endYs[] = {2048};
    VarnelleHost::touchesEnded(1, ids, endXs, endYs);
    ASSERT_EQ(finger.seen.size(), 2u);
    // Surface y runs down and design y runs up: (200, 48) becomes x = 200 / 2 = 100 and y = 1024 -
    // 48 / 2 = 1000. The bottom left pixel corner (0, 2048) becomes the origin.
    EXPECT_THAT(finger.seen[0], stage::test::PointNear(stage::Point(100, 1000), 1e-3));
    EXPECT_THAT(finger.seen[1], stage::test::PointNear(stage::Point(0, 0), 1e-3));
    stage::Director::getInstance()->getTouchDispatcher()->removeDelegate(&finger);
}

TEST_F(Host, AnEmptySurfaceIsRefused) {
    stage::test::LogCapture log;
    VarnelleHost::initialise(0, 600);
    EXPECT_FALSE(VarnelleHost::isInitialised());
    EXPECT_TRUE(log.contains("surface"));
    // A refused start leaves nothing behind that blocks a later one with a real size.
    VarnelleHost::initialise(800, 600);
    EXPECT_TRUE(VarnelleHost::isInitialised());
}

TEST_F(Host, KeysReachTheKeypadDispatcher) {
    struct Keys : stage::KeypadDelegate {
        void keyBackClicked() override { pressed += "B"; }
        void keyMenuClicked() override { pressed += "M"; }
        std::string pressed;
    } keys;
    VarnelleHost::initialise(768, 1024);
    stage::Director::getInstance()->getKeypadDispatcher()->addDelegate(&keys);
    VarnelleHost::keyBack();
    VarnelleHost::keyMenu();
    EXPECT_EQ(keys.pressed, "BM");
    stage::Director::getInstance()->getKeypadDispatcher()->removeDelegate(&keys);
}

TEST(RVJniTransport, TextsBecomeModifiedUtf8) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain|text", "plain|text"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                    // two-byte form passes
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},                  // three-byte form passes
        {"\xF0\x9F\x92\x85", "\xED\xA0\xBD\xED\xB2\x85"},  // a surrogate pair
        {std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},                     // NUL
        {"bad\xFF\xC3", "bad??"},  // stray and cut-off bytes
        {"\xC0\xAF", "??"},        // overlong
        {"\xED\xA0\x80", "???"},   // an encoded surrogate
    };
    for (const Case& c : cases) {
        // PrintToString escapes the NUL and the broken bytes, which would garble a raw trace.
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(RVJniTransport::toModifiedUtf8(c.in), c.out);
    }
    // What comes from the JVM reads back as the library's UTF-8.
    for (const char* text : {"plain", "caf\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x92\x85!"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RVJniTransport::fromModifiedUtf8(RVJniTransport::toModifiedUtf8(text)), text);
    }
    EXPECT_EQ(RVJniTransport::fromModifiedUtf8("a\xC0\x80"
                                               "b"),
              std::string("a\0b", 3));
    // The two directions differ here: the way to the JVM replaces an encoded surrogate by question
    // marks, the way back lets it through.
    EXPECT_EQ(RVJniTransport::fromModifiedUtf8("\xED\xA0\xBD"), "\xED\xA0\xBD");  // a lone surrogate is kept
}

}  // namespace
}  // namespace varnelle::test
