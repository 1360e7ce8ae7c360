/*
 * Starts the application through VarnelleHost on a hand-driven clock and checks what the host is
 * told, and when, from launch through background and resume. Each test calls initialise, and those
 * about timing move on with stepFrames (a frame count, then milliseconds per frame) and count the
 * recorded bridge messages by numeric code. The running scene is recognised by the type of its
 * single child, first Splash, then Welcome. The scene builder, the scale factors and the director
 * outlive a single test, so tests reset them or plant misleading values to prove that start-up
 * overwrites them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "app/Splash.h"
#include "app/Welcome.h"
#include "platform/VarnelleHost.h"
#include "src/framework/utils/BridgeTestFixture.h"
#include "stage/core/Scene.h"
#include "stage/services/UserDefault.h"
#include "support/LogCapture.h"

namespace varnelle::test {
namespace {

class StartUp : public BridgeTest {
protected:
    // The application goes first, while what BridgeTest set up still exists. The builder is static
    // and would otherwise carry a slow or recording home scene into the next test.
    void TearDown() override {
        VarnelleHost::shutdown();
        Splash::setNextSceneBuilder(nullptr);
        BridgeTest::TearDown();
    }

    // A null scene or one with extra children is no match; the count check also keeps at(0) off an
    // empty list.
    static bool isSplash(stage::Scene* scene) {
        return scene && scene->getChildrenCount() == 1 && dynamic_cast<Splash*>(scene->getChildren().at(0));
    }
    static bool isHome(stage::Scene* scene) {
        return scene && scene->getChildrenCount() == 1 && dynamic_cast<Welcome*>(scene->getChildren().at(0));
    }
    stage::Scene* running() const { return stage::Director::getInstance()->getRunningScene(); }

    // Static because slowHome is a static function without parameters and has no fixture to ask. A
    // test must set both values before initialise, which runs the builder.
    static stage::ManualClock* s_clock;
    static int64_t s_buildMillis;
    /// A home scene that takes s_buildMillis of clock time to build.
    static stage::Scene* slowHome() {
        s_clock->advanceMillis(s_buildMillis);
        return Welcome::scene();
    }
};

stage::ManualClock* StartUp::s_clock = nullptr;
int64_t StartUp::s_buildMillis = 0;

TEST_F(StartUp, ScaleFactorsFollowTheVisibleWidth) {
    struct Case {
        int width, height;
        float toScaleWidth, toScaleHeight;
    };
    // Both factors come from the visible width: 1080x1920 covers the 768x1024 design at scale
    // 1920/1024 = 1.875, which leaves 1080/1.875 = 576 points, so 576/768 = 0.75 and 576/1024 =
    // 0.5625.
    const Case cases[] = {
        {1536, 2048, 1.0f, 0.75f},     // 4:3: the whole design area is visible
        {1080, 1920, 0.75f, 0.5625f},  // 9:16: visible width 576
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        VarnelleHost::shutdown();
        // A 1x1 frame matches neither case, so the frame size checked below has to come from
        // initialise.
        stage::Director::getInstance()->reset(stage::Size(1, 1));
        VarnelleHost::initialise(c.width, c.height);
        EXPECT_FLOAT_EQ(TO_SCALE_WIDTH, c.toScaleWidth);
        EXPECT_FLOAT_EQ(TO_SCALE_HEIGHT, c.toScaleHeight);
        EXPECT_EQ(stage::Director::getInstance()->getFrameSize(),
                  stage::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
    }
}

TEST_F(StartUp, LaunchingRunsTheSplashAndStartsTheBridge) {
    VarnelleHost::initialise(768, 1024);
    stage::Director* director = stage::Director::getInstance();
    EXPECT_EQ(director->getWinSize(), stage::Size(768, 1024));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(isSplash(running()));
    EXPECT_TRUE(RVUtils::isStarted());
    EXPECT_TRUE(RVUtils::isFirstRunAfterInstall());
    // The default passed is true, so false can only be a stored value.
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("_firstRun2", true));
    EXPECT_TRUE(sent.empty());
}

TEST_F(StartUp, SplashHoldsAtLeast3000MillisThenHandsOverAndSends14Once) {
    VarnelleHost::initialise(768, 1024);
    stepFrames(29, 100);  // 2900 ms
    EXPECT_TRUE(sentWithCode(14).empty());
    EXPECT_TRUE(isSplash(running()));
    // Reaches 3100 ms, past the hold. Message 14 is out by now, while the new running scene is
    // looked for one frame later.
    stepFrames(2, 100);
    ASSERT_EQ(sentWithCode(14).size(), 1u);
    EXPECT_EQ(sentWithCode(14)[0].argument, "");
    stepFrames(1, 16);
    EXPECT_TRUE(isHome(running()));
    stepFrames(60, 100);
    EXPECT_EQ(sentWithCode(14).size(), 1u);
}

TEST_F(StartUp, BuildingTheHomeSceneCountsTowardTheSplashTime) {
    s_clock = &clock_;
    s_buildMillis = 1000;
    Splash::setNextSceneBuilder(slowHome);
    VarnelleHost::initialise(768, 1024);
    // Building took 1000 ms of the hold, so 1900 ms of frames reach 2900 and the two frames below
    // pass 3000.
    stepFrames(19, 100);  // 2900 ms since the splash initialised
    EXPECT_TRUE(sentWithCode(14).empty());
    stepFrames(2, 100);
    EXPECT_EQ(sentWithCode(14).size(), 1u);
}

TEST_F(StartUp, SlowHomeSceneSwitchesAtOnce) {
    s_clock = &clock_;
    // The build alone uses up the whole hold, so message 14 goes out before initialise returns.
    s_buildMillis = 3000;
    Splash::setNextSceneBuilder(slowHome);
    VarnelleHost::initialise(768, 1024);
    EXPECT_EQ(sentWithCode(14).size(), 1u);  // no further wait
    stepFrames(1, 16);
    EXPECT_TRUE(isHome(running()));
    stepFrames(40, 100);
    EXPECT_EQ(sentWithCode(14).size(), 1u);
}

TEST_F(StartUp, TheHomeSceneIsBuiltWithTheViewAndScaleFactorsAlreadySet) {
    // Static locals, because the builder lambda captures nothing and can still reach these.
    static float s_scaleSeen;
    static stage::Size s_winSizeSeen;
    static double s_intervalSeen;
    s_scaleSeen = 0;
    Splash::setNextSceneBuilder([]() -> stage::Scene* {
        s_scaleSeen = TO_SCALE_WIDTH;
        s_winSizeSeen = stage::Director::getInstance()->getWinSize();
        s_intervalSeen = stage::Director::getInstance()->getAnimationInterval();
        return Welcome::scene();
    });
    // Start-up must replace this before it builds the home scene; the builder would otherwise
    // record 1/30.
    stage::Director::getInstance()->setAnimationInterval(1.0 / 30);
    TO_SCALE_WIDTH = 1.0f;  // another case may have left 0.75 behind
    VarnelleHost::initialise(1080, 1920);
    EXPECT_FLOAT_EQ(s_scaleSeen, 0.75f);
    EXPECT_EQ(s_winSizeSeen, stage::Size(768, 1024));
    EXPECT_DOUBLE_EQ(s_intervalSeen, 1.0 / 60);
}

TEST_F(StartUp, DestroyingTheApplicationShutsTheAudioDown) {
    VarnelleHost::initialise(768, 1024);
    // Drops the calls made during start-up, so that "end()" can only come from the shutdown.
    audio.clearCalls();
    VarnelleHost::shutdown();
    EXPECT_THAT(audio.callStrings(), ::testing::Contains("end()"));
    EXPECT_EQ(VarnelleHost::getApplication(), nullptr);
}

TEST_F(StartUp, SessionStartCallbackTellsTheHostOnceTwoSecondsAfterLaunch) {
    VarnelleHost::initialise(768, 1024);
    stepFrames(19, 100);  // 1.9 s
    EXPECT_TRUE(sentWithCode(21).empty());
    EXPECT_TRUE(stage::UserDefault::getInstance()->getBoolForKey("isFirstRunAfterInstall", true));
    // 2100 ms after launch, so the callback fires while the splash is still holding.
    stepFrames(2, 100);
    ASSERT_EQ(sentWithCode(21).size(), 1u) << "the cross-promotion data";
    ASSERT_EQ(sentWithCode(22).size(), 1u) << "the rating check";
    EXPECT_NE(sentWithCode(22)[0].argument.find("If you like this game please rate it"), std::string::npos);
    EXPECT_EQ(sentWithCode(41).size(), 1u) << "the interstitial preload";
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("isFirstRunAfterInstall", true));
    stepFrames(50, 100);
    EXPECT_EQ(sentWithCode(21).size(), 1u) << "once per process";
}

TEST_F(StartUp, OnlyABackgroundStayOfThirtySecondsArmsTheSessionResumeCallback) {
    struct Case {
        int64_t stayMillis;
        bool newSession;
    };
    // Exactly 30000 already counts as a new session, and a negative stay simply falls below the
    // limit.
    const Case cases[] = {{29999, false}, {30000, true}, {-5000, false}};  // the last: the clock moved back
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stayMillis);
        VarnelleHost::shutdown();
        VarnelleHost::initialise(768, 1024);
        stepFrames(40, 100);  // past the splash and the session-start callback
        // The launch has sent its own 21 and 22, which would otherwise be counted as the resume's.
        sent.clear();
        stage::test::LogCapture log;
        audio.clearCalls();

        VarnelleHost::enterBackground();
        EXPECT_EQ(VarnelleHost::getApplication()->getBackgroundTime(), RVUtils::millisecond());
        EXPECT_TRUE(stage::Director::getInstance()->isPaused());
        clock_.advanceMillis(c.stayMillis);
        VarnelleHost::enterForeground();
        EXPECT_FALSE(stage::Director::getInstance()->isPaused());
        // The log line and a new session exclude each other, so the line must be missing for the
        // 30000 case.
        EXPECT_EQ(log.contains("session resume less than: 30000"), !c.newSession);

        // 2.1 s, just past the two-second delay, so a callback armed by the resume has had time to
        // fire.
        stepFrames(21, 100);
        EXPECT_EQ(sentWithCode(21).size(), c.newSession ? 1u : 0u);
        EXPECT_EQ(sentWithCode(22).size(), c.newSession ? 1u : 0u);
        EXPECT_TRUE(sentWithCode(41).empty()) << "no preloading on resume";
    }
}

}  // namespace
}  // namespace varnelle::test
