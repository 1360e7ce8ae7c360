/*
 * Drives the static `RVUtils` calls against an in-process host and checks both directions of the
 * bridge. An outgoing call becomes an action code, a tag and a text that land in `sent`, while a
 * question is answered at once from the `answers` table. A host reply goes the other way through
 * `answer()`, waits, and reaches the one registered handler when a later frame runs, so callback
 * tests ask, answer and then step frames. `RVUtils` keeps its handler slot, ads switch, device
 * type and interstitial counters between calls, so the order of calls inside a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "src/framework/utils/BridgeTestFixture.h"
#include "stage/base/String.h"
#include "stage/core/GLView.h"
#include "stage/image/Image.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace varnelle::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Adds the host's side of a conversation to the shared fixture: replies, a screen of a chosen
// size, and a recorder to use as the handler target.
class RVUtilsBridge : public BridgeTest {
protected:
    void answer(int tag, const std::string& value, int action) { transport.answer(tag, value, action); }
    /// A view with the given frame in pixels on the 768 x 1024 no-border design.
    void useFrame(float width, float height) {
        stage::GLView* view = stage::GLView::create(stage::Size(width, height));
        // The no-border policy takes the larger of the two ratios as its scale and lets the other
        // direction overhang. A 1080 x 1920 frame gives 1.406 and 1.875, so the scale is 1.875 and
        // the design is 1440 pixels wide on a 1080 pixel screen.
        view->setDesignResolutionSize(768, 1024, stage::ResolutionPolicy::kNoBorder);
        stage::Director::getInstance()->setOpenGLView(view);
    }
    AnswerRecorder recorder;
};

TEST_F(RVUtilsBridge, NamedActionsSendTheirCodesTagsAndArgumentTexts) {
    // Needed before the table runs, because the ads and more-game data calls end the game when
    // `start()` has not been called.
    RVUtils::start();
    struct Case {
        const char* name;
        std::function<void()> call;
        int action;
        int tag;
        const char* argument;
    };
    auto sel = rvcallback_selector(AnswerRecorder::onAnswer);
    // The texts are a fixed format shared with the host: the separator is a bar or a comma
    // depending on the action, flags are 1 or 0, floats have six decimals, and a null text leaves
    // its field empty but keeps the separator. The exception is `umengEvent`, where the null ends
    // the argument list and is not sent.
    const Case cases[] = {
        {"openURL", [] { RVUtils::openURL("market://x"); }, 1, -1, "market://x"},
        {"sendEMail null attachment", [] { RVUtils::sendEMail("a@b", "Hi", "Body", nullptr); }, 2, -1,
         "a@b|Hi|Body|"},
        {"showMessageYesNo", [&] { RVUtils::showMessageYesNo("T|M", 42, &recorder, sel); }, 3, 42, "T|M"},
        {"showMessage", [] { RVUtils::showMessage("Done"); }, 7, -1, "Done"},
        {"facebookUploadPhoto null appId", [] { RVUtils::facebookUploadPhoto("/p.jpg", "hello", nullptr); },
         8, -1, "|/p.jpg|hello"},
        {"showAds banner",
         [] {
             // The negative positions and zero sizes are expected in the text exactly as passed,
             // without any conversion to screen pixels.
             RVUtils::showAds("unit", '5', -2, -1, 0, 0, kRVAlignmentCenter, {0, 0});
         },
         12, -1, "5,-2,-1,0,0,unit,0,0"},
        {"hideAds", [] { RVUtils::hideAds(); }, 13, -1, ""},
        {"showMoreGameButton",
         [] { RVUtils::showMoreGameButton(-1, 10, 100, 50, "a", "b", kRVAlignmentCenter, 'k'); }, 19, -1,
         "-1,10,100,50,k,a,b"},
        {"hideMoreGameButton", [] { RVUtils::hideMoreGameButton(); }, 20, -1, ""},
        {"updateMoreGameData", [] { RVUtils::updateMoreGameData("", true, "KEY"); }, 21, -1, ",1,KEY"},
        {"checkRatingOnStartup null title",
         [] { RVUtils::checkRatingOnStartup(nullptr, "Rate", "link", false); }, 22, -1, ",Rate,link,0"},
        {"promptForRating", [] { RVUtils::promptForRating("T", "M", "L", true); }, 23, -1, "T,M,L,1"},
        {"setMoreGameFolder", [] { RVUtils::setMoreGameFolder("more"); }, 24, -1, "more"},
        {"showMoreGameDialog", [] { RVUtils::showMoreGameDialog("KEY", "link"); }, 25, -1, "KEY,link"},
        {"showAwardDialog", [] { RVUtils::showAwardDialog("KEY", "url"); }, 29, -1, "KEY|url"},
        {"showARCamera",
         [&] { RVUtils::showARCamera(9, "frame", true, false, true, false, &recorder, sel, true, nullptr); },
         30, 9, "frame|1|0|1|0|1|"},
        {"showChartboost", [] { RVUtils::showChartboost(2); }, 31, -1, "2"},
        {"prepareAdsFullScreen", [] { RVUtils::prepareAdsFullScreen("inter"); }, 41, -1, "inter"},
        {"showAdsFullScreen", [] { RVUtils::showAdsFullScreen(); }, 42, -1, ""},
        {"umengEvent", [] { RVUtils::umengEvent("ev", "a", "b", static_cast<const char*>(nullptr)); }, 43, -1,
         "ev,a,b"},
        {"umengEvent0", [] { RVUtils::umengEvent0("ev"); }, 43, -1, "ev"},
        {"umengEvent1", [] { RVUtils::umengEvent1("ev", "v"); }, 43, -1, "ev,v"},
        {"talkingStartRecord", [&] { RVUtils::talkingStartRecord(1.5f, 2, 3, true, 4, 5, &recorder, sel); },
         45, 5, "1.500000,2.000000,3.000000,1,4.000000"},
        {"talkingStopRecord", [] { RVUtils::talkingStopRecord(); }, 46, -1, ""},
        {"talkingStartPlayLast", [&] { RVUtils::talkingStartPlayLast(0.25f, 6, &recorder, sel); }, 47, 6,
         "0.250000"},
        {"talkingStopPlaying", [] { RVUtils::talkingStopPlaying(false); }, 48, -1, "0"},
        {"clearAllLocalNotifications", [] { RVUtils::clearAllLocalNotifications(); }, 49, -1, ""},
        {"addLocalNotification null extra",
         [] { RVUtils::addLocalNotification("Come back", 60, true, nullptr); }, 50, -1,
         "Come back|60.000000|1|"},
        {"showForParentDialog", [] { RVUtils::showForParentDialog("a", "b"); }, 63, -1, "a|b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        c.call();
        // Exactly one action per call; the list is cleared for each row so that index 0 is this
        // row's.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, c.action);
        EXPECT_EQ(sent[0].tag, c.tag);
        EXPECT_EQ(sent[0].argument, c.argument);
    }
}

TEST_F(RVUtilsBridge, PrimitivesLogTheirNameAndCodeAndSurviveAMissingHostMethod) {
    stage::test::LogCapture log;
    // With both handlers gone the transport acts like a host that lacks these methods. Calls must
    // still log and return, and a question gives an empty text.
    transport.setSendHandler(nullptr);
    transport.setAskHandler(nullptr);
    RVUtils::callaction_void(1, "x");
    RVUtils::showMessageYesNo("Sure?", 3, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    EXPECT_TRUE(log.contains("callaction_void: actiontype 1"));
    EXPECT_TRUE(log.contains("callaction_void_callback: actiontype 3"));
    EXPECT_EQ(RVUtils::callaction_retstr(33, "x"), "");

    // The handler slot was replaced although the host method is missing.
    answer(3, "Yes", 3);
    stepFrames(1);
    EXPECT_THAT(recorder.answers, ElementsAre(Pair(3, "Yes")));
}

TEST_F(RVUtilsBridge, AskActionsReadTheirAnswers) {
    struct Case {
        int action;
        const char* answer;
        std::function<bool()> ask;
        bool expected;
    };
    // Each question reads its text by its own rule. Action 32 accepts "1" and also "10", action 36
    // wants exactly "Y" and refuses "Yes", and action 79 counts as enabled unless the answer is
    // exactly "0", so no answer at all means enabled.
    const Case cases[] = {
        {32, "1", RVUtils::backPressed, true},        {32, "10", RVUtils::backPressed, true},
        {32, "", RVUtils::backPressed, false},        {32, "0", RVUtils::backPressed, false},
        {36, "Y", RVUtils::isAdsVisible, true},       {36, "Yes", RVUtils::isAdsVisible, false},
        {57, "Y", RVUtils::isAdsReallyVisible, true}, {64, "N", RVUtils::isNetworkAvailable, false},
        {79, "", RVUtils::isMoreGameEnabled, true},   {79, "1", RVUtils::isMoreGameEnabled, true},
        {79, "00", RVUtils::isMoreGameEnabled, true}, {79, "0", RVUtils::isMoreGameEnabled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + " answered '" + c.answer + "'");
        answers[c.action] = c.answer;
        EXPECT_EQ(c.ask(), c.expected);
    }
}

TEST_F(RVUtilsBridge, DeviceTypeAndStoreNameAreKeptOnceNonEmpty) {
    // An empty answer is returned but not kept, so the next call may still learn the real type.
    EXPECT_EQ(RVUtils::getDeviceType(), "");
    answers[33] = "Android-tablet";
    answers[78] = "play";
    EXPECT_EQ(RVUtils::getDeviceType(), "Android-tablet");
    EXPECT_EQ(RVUtils::getPlatformStoreName(), "play");
    answers[33] = "other";
    answers[78] = "other";
    EXPECT_EQ(RVUtils::getDeviceType(), "Android-tablet");
    EXPECT_EQ(RVUtils::getPlatformStoreName(), "play");
    size_t deviceAsks = 0;
    for (const auto& a : asked) deviceAsks += a.action == 33;
    EXPECT_EQ(deviceAsks, 2u);  // the empty answer was asked again, the kept one not
}

TEST_F(RVUtilsBridge, DeviceClassesFollowTheTypeText) {
    struct Case {
        const char* type;
        bool iPhone5, smallScreen, iosLow, low;
    };
    // The two low performance columns are independent: "iPad1" is low only in the iOS sense,
    // "Android-phone" only in the general one, and "iPhone" in both. "iPhone5" is a small screen
    // without being low in either.
    const Case cases[] = {
        {"iPhone5", true, true, false, false},   {"iPhone", false, true, true, true},
        {"iPad1", false, false, true, false},    {"Android-phone", false, false, false, true},
        {"iPhone4S", false, true, false, false}, {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Without this reset the first row's type and classes would be kept, and the later rows
        // would test nothing new.
        RVUtils::resetStateForTests();
        answers[33] = c.type;
        EXPECT_EQ(RVUtils::isIPhone5(), c.iPhone5);
        EXPECT_EQ(RVUtils::isSmallScreen(), c.smallScreen);
        EXPECT_EQ(RVUtils::isIosLowPerformanceDevice(), c.iosLow);
        EXPECT_EQ(RVUtils::isLowPerformanceDevice(), c.low);
        // Computed once: a later type does not change the classes.
        answers[33] = "iPhone";
        EXPECT_EQ(RVUtils::isIPhone5(), c.iPhone5);
        EXPECT_EQ(RVUtils::isLowPerformanceDevice(), c.low);
    }
    EXPECT_EQ(RVUtils::getDeviceOSVersion(), 0);
    EXPECT_TRUE(RVUtils::isIosRetina());
}

TEST_F(RVUtilsBridge, AdsSizeIsReadFromBracesInDesignUnits) {
    useFrame(1536, 2048);  // scale 2
    answers[102] = "{320,50}";
    // The host answers in pixels, which are divided by the scale: 320 / 2 = 160 and 50 / 2 = 25.
    // The ads type goes out as the question's argument.
    EXPECT_THAT(RVUtils::getAdsSize('5'), stage::test::SizeNear(stage::Size(160, 25), 1e-4));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().argument, "5");
    // Text without braces or without numbers gives a zero size rather than a failure.
    for (const char* bad : {"", "{}", "320x50", "{,}"}) {
        SCOPED_TRACE(bad);
        answers[102] = bad;
        EXPECT_THAT(RVUtils::getAdsSize('5'), stage::test::SizeNear(stage::Size(0, 0), 1e-4));
    }
}

TEST_F(RVUtilsBridge, CoordinateConversionsFollowTheViewScaleAndViewport) {
    useFrame(1080, 1920);  // scale 1.875, viewport origin (-180, 0)
    struct Case {
        int x;
        RVAlignment alignment;
        int expected;
    };
    // The alignment decides how much of the 360 pixel overhang (1440 - 1080) is taken off after
    // scaling: nothing on the left, half in the centre, all of it on the right.
    const Case cases[] = {
        {100, kRVAlignmentCenter, 7},        // 187.5 - 180
        {100, kRVAlignmentRightTop, -172},   // 187.5 - 360, truncated toward zero
        {100, kRVAlignmentLeftBottom, 187},  // 187.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        EXPECT_EQ(RVUtils::design2RuntimeX(c.x, c.alignment), c.expected);
    }
    // Vertically the design fits exactly, so there is no origin to take off: 100 * 1.875 = 187.5,
    // cut to 187.
    EXPECT_EQ(RVUtils::design2RuntimeY(100, kRVAlignmentCenter), 187);
    // Sizes are only scaled, never shifted, and lose their fraction: 18.75 becomes 18 and 5.625
    // becomes 5. The way back returns floats and keeps it.
    EXPECT_EQ(RVUtils::design2RuntimeW(10), 18);
    EXPECT_EQ(RVUtils::design2RuntimeH(3), 5);
    EXPECT_FLOAT_EQ(RVUtils::runtime2DesignW(375), 200);
    EXPECT_FLOAT_EQ(RVUtils::runtime2DesignH(15), 8);
}

TEST_F(RVUtilsBridge, ShowAdsConvertsOnlyRealPositionsAndSizes) {
    useFrame(1536, 2048);
    RVUtils::start();
    RVUtils::showAds("unit", '1', 10, -1, 100, 0, kRVAlignmentCenter, stage::Point(3.7f, 2.2f));
    ASSERT_EQ(sent.size(), 1u);
    // At scale 2 the position 10 becomes 20 and the width 100 becomes 200, while -1 and 0 pass
    // through unchanged. The offset is cut to whole units before scaling: 3.7 becomes 3 and then
    // 6, where scaling first would give 7.
    EXPECT_EQ(sent[0].argument, "1,20,-1,200,0,unit,6,4");
}

TEST_F(RVUtilsBridge, AdsSwitchSilencesEveryAdCallAndAnswersAction39) {
    RVUtils::start();
    // Here the host asks the library. Action 39 answers "1" once ads are disabled and "0" before;
    // action 40 gets an empty text.
    EXPECT_EQ(transport.askLibrary(39), "0");
    RVUtils::setAdsDisabled(true);
    EXPECT_TRUE(RVUtils::isAdsRemoved());
    RVUtils::showAds("unit", '5', -2, -1, 0, 0, kRVAlignmentCenter, {0, 0});
    RVUtils::showChartboost(0);
    // Sent through the primitive, past the named call, to show that the switch also holds at that
    // level.
    RVUtils::callaction_void(31, "1");
    RVUtils::prepareAdsFullScreen("inter");
    RVUtils::showAdsFullScreen();
    // Hiding still goes out while ads are disabled, so a banner already on screen can be taken
    // down.
    RVUtils::hideAds();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].action, 13);
    EXPECT_EQ(transport.askLibrary(39), "1");
    EXPECT_EQ(transport.askLibrary(40), "");
}

TEST_F(RVUtilsBridge, AdsAndMoreGameDataBeforeStartLogAndEndTheGame) {
    // Wrapped in `std::function` because two lambdas have different types and could not share one
    // list.
    for (auto call :
         {std::function<void()>([] { RVUtils::showAds("u", '5', 0, 0, 0, 0, kRVAlignmentCenter, {}); }),
          std::function<void()>([] { RVUtils::updateMoreGameData("", true, "K"); })}) {
        // Clears the ended state left by the previous round, which would otherwise make the final
        // check pass by itself.
        stage::Director::getInstance()->reset(stage::Size(768, 1024));
        stage::test::LogCapture log;
        call();
        EXPECT_TRUE(log.contains("please call RVUtils::start(xxx, xxx)."));
        // Ending is a request that takes effect in the main loop, so one frame has to run before
        // it can be seen.
        stage::Director::getInstance()->mainLoop();
        EXPECT_TRUE(stage::Director::getInstance()->hasEnded());
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(RVUtilsBridge, AnswerReachesItsHandlerOnTheNextFrameNotInsideTheHostCall) {
    RVUtils::showMessageYesNo("Sure?", 11, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    answer(11, "Yes", 3);
    EXPECT_TRUE(recorder.answers.empty());
    stepFrames(1);
    EXPECT_THAT(recorder.answers, ElementsAre(Pair(11, "Yes")));
    // Further frames do not repeat the delivery: an answer is used up by the frame that hands it
    // over.
    stepFrames(3);
    EXPECT_EQ(recorder.answers.size(), 1u);
}

TEST_F(RVUtilsBridge, TwoAnswersInOneFrameDeliverOnlyTheNewest) {
    RVUtils::showMessageYesNo("Sure?", 1, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    // Only one answer can wait at a time. The second replaces the tag and the value of the first,
    // so "No" is lost.
    answer(1, "No", 3);
    answer(2, "Yes", 3);
    stepFrames(2);
    EXPECT_THAT(recorder.answers, ElementsAre(Pair(2, "Yes")));
}

TEST_F(RVUtilsBridge, ShowMessageEmptiesTheHandlerSlotAndTheNextQuestionGetsItsOwnAnswer) {
    RVUtils::showMessageYesNo("First?", 1, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    // A plain message has no handler of its own and clears the slot. Without that, the "OK" for
    // this message would reach the handler of the first question.
    RVUtils::showMessage("Hello");
    answer(-1, "OK", 7);
    stepFrames(2);
    EXPECT_TRUE(recorder.answers.empty());

    RVUtils::showMessageYesNo("Second?", 2, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    answer(2, "Y", 3);
    stepFrames(1);
    EXPECT_THAT(recorder.answers, ElementsAre(Pair(2, "Y")));
}

TEST_F(RVUtilsBridge, ShowMessageBetweenAnAnswerAndItsDeliveryDropsTheAnswerSafely) {
    RVUtils::showMessageYesNo("Sure?", 1, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    answer(1, "Yes", 3);
    RVUtils::showMessage("Hello");  // the slot is empty when the timer fires
    stepFrames(2);
    EXPECT_TRUE(recorder.answers.empty());
}

TEST_F(RVUtilsBridge, AudioInterruptionsNeverReachTheHandlerAndKeepAWaitingAnswer) {
    RVUtils::showMessageYesNo("Sure?", 4, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    answer(4, "Yes", 3);
    // Actions 54 and 55 act on the audio engine inside the host call, with no frame in between.
    // They also leave the waiting answer alone, so "Yes" still arrives afterwards with its own
    // tag.
    answer(0, "", 54);
    EXPECT_THAT(audio.callStrings(), ElementsAre("pauseBackgroundMusic()", "pauseAllEffects()"));
    answer(0, "", 55);
    stepFrames(2);
    EXPECT_THAT(recorder.answers, ElementsAre(Pair(4, "Yes")));
    EXPECT_EQ(audio.calls().size(), 4u);
    EXPECT_EQ(audio.calls()[2].name, "resumeBackgroundMusic");
    EXPECT_EQ(audio.calls()[3].name, "resumeAllEffects");
}

TEST_F(RVUtilsBridge, Tag15RemovesUnusedTexturesWhateverTheAction) {
    RVUtils::showMessageYesNo("Sure?", 15, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    struct Observer : stage::Ref {
        void onPost(stage::Ref*) { ++posts; }
        int posts = 0;
    } observer;
    // Registered under the name that the value below starts with, so a notification from action 56
    // would be counted if tag 15 did not take precedence over the action.
    stage::NotificationCenter::getInstance()->addObserver(&observer, callfuncO_selector(Observer::onPost),
                                                          "name");
    for (int action : {54, 56, 3}) {
        SCOPED_TRACE(action);
        stage::Image* image = stage::Image::create();
        ASSERT_TRUE(image->initWithSize(1, 1));
        stage::TextureCache::getInstance()->addImage(image, "unused");
        // Drops the pool's references so that only the cache holds the texture; otherwise it would
        // still count as used.
        stage::AutoreleasePool::getInstance()->drain();
        ASSERT_EQ(stage::TextureCache::getInstance()->getTextureCount(), 1u);
        answer(15, "name,payload", action);
        EXPECT_EQ(stage::TextureCache::getInstance()->getTextureCount(), 0u);
    }
    stepFrames(2);
    EXPECT_TRUE(recorder.answers.empty());
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_EQ(observer.posts, 0);
    // The observer lives on the stack and has to be unregistered before it goes out of scope.
    stage::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(RVUtilsBridge, Action56PostsTheNamedNotificationWithEverythingAfterTheFirstComma) {
    struct Observer : stage::Ref {
        void onPost(stage::Ref* object) {
            auto* payload = dynamic_cast<stage::String*>(object);
            posts.push_back(payload ? payload->getString() : "<none>");
        }
        std::vector<std::string> posts;
    } observer;
    stage::NotificationCenter::getInstance()->addObserver(&observer, callfuncO_selector(Observer::onPost),
                                                          "photo");
    RVUtils::showMessageYesNo("Sure?", 1, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    // The first comma splits name from payload, so "photo,/a,b.png" posts "/a,b.png" with its own
    // comma intact. Of the other three, the value without a comma and the one with an empty name
    // do not reach this observer, while "photo," posts an empty payload.
    answer(0, "photo,/a,b.png", 56);
    answer(0, "photo", 56);
    answer(0, ",photo", 56);
    answer(0, "photo,", 56);
    stepFrames(2);
    EXPECT_THAT(observer.posts, ElementsAre("/a,b.png", ""));
    EXPECT_TRUE(recorder.answers.empty());
    stage::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(RVUtilsBridge, TheLatestCallbackCallReceivesEveryLaterAnswer) {
    AnswerRecorder first;
    RVUtils::showMessageYesNo("A?", 1, &first, rvcallback_selector(AnswerRecorder::onAnswer));
    RVUtils::showMessageYesNo("B?", 2, &recorder, rvcallback_selector(AnswerRecorder::onAnswer));
    // Tag 1 belongs to the first question, yet the second handler gets the answer: there is a
    // single slot, and the tag is passed along without being matched.
    answer(1, "Yes", 3);
    stepFrames(1);
    EXPECT_TRUE(first.answers.empty());
    EXPECT_THAT(recorder.answers, ElementsAre(Pair(1, "Yes")));

    // Empties the slot if it belongs to this target, so the later answer finds nobody to go to.
    RVUtils::cancelActionCallback(&recorder);
    answer(2, "No", 3);
    stepFrames(1);
    EXPECT_EQ(recorder.answers.size(), 1u);
}

TEST_F(RVUtilsBridge, AnAnswerArrivingInsideTheHandlerIsDeliveredIntactNextFrame) {
    // A host that answers at once, from inside the call the handler makes.
    struct Chained : stage::Ref {
        RVInProcessTransport* transport = nullptr;
        std::vector<std::string> seen;
        void onAnswer(int tag, const char* value) {
            // Only the first answer asks again; without this condition each delivery would cause
            // another.
            if (tag == 1) {
                RVUtils::showMessageYesNo("Again?", 2, this, rvcallback_selector(Chained::onAnswer));
                transport->answer(2, "second", 3);
            }
            // Read after the nested answer has come in, so it would show "second" if the new
            // answer overwrote the text being delivered.
            seen.push_back(value);  // still the first value
        }
    } chained;
    chained.transport = &transport;
    RVUtils::showMessageYesNo("Sure?", 1, &chained, rvcallback_selector(Chained::onAnswer));
    answer(1, "first", 3);
    // The nested answer must wait for the frame after this one, even though it arrived while this
    // frame was delivering.
    stepFrames(1);
    EXPECT_THAT(chained.seen, ElementsAre("first"));
    stepFrames(1);
    EXPECT_THAT(chained.seen, ElementsAre("first", "second"));
}

TEST_F(RVUtilsBridge, ChartboostIsSentOnEveryIntervalthCallOrWhenForced) {
    std::vector<bool> sentOnCall;
    for (int i = 0; i < 7; ++i) {
        size_t before = sentWithCode(31).size();
        // With an interval of 3 the calls count 1, 2, 3, and the third is sent and restarts the
        // count, so calls 3 and 6 go out and the seventh leaves the count at 1.
        RVUtils::showChartboost(3, false, false, 2);
        sentOnCall.push_back(sentWithCode(31).size() > before);
    }
    EXPECT_THAT(sentOnCall, ElementsAre(false, false, true, false, false, true, false));
    EXPECT_EQ(sentWithCode(31).back().argument, "2");

    // The count stood at 1, so without a restart the second ordinary call below would already be
    // sent; it takes the third.
    RVUtils::showChartboost(3, true, false, 0);  // forced: sent, the count starts over
    RVUtils::showChartboost(3, false, false, 0);
    RVUtils::showChartboost(3, false, false, 0);
    EXPECT_EQ(sentWithCode(31).size(), 3u);
    RVUtils::showChartboost(3, false, false, 0);
    EXPECT_EQ(sentWithCode(31).size(), 4u);

    RVUtils::setAdsDisabled(true);
    for (int i = 0; i < 6; ++i) RVUtils::showChartboost(3, false, false, 0);
    RVUtils::showChartboost(3, false, true, 0);  // always: counted, but the bridge drops code 31
    EXPECT_EQ(sentWithCode(31).size(), 4u);
}

TEST_F(RVUtilsBridge, PlayButtonInterstitialSkipsTheFirstPlayAndShowsAtMostOncePerProcess) {
    // The first play is never interrupted: the call only clears the stored "isFirstPlay" flag.
    RVUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_TRUE(sentWithCode(31).empty());
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("isFirstPlay", true));

    clock_.advanceMillis(1000);
    RVUtils::showChartboostOnPlayButton(false, true, false, 1);  // refused by the 3000 ms throttle
    EXPECT_TRUE(sentWithCode(31).empty());

    // Now 3001 ms after the first call. The refused call at 1000 ms did not restart the throttle,
    // or these 2001 ms would be too few.
    clock_.advanceMillis(2001);
    RVUtils::showChartboostOnPlayButton(false, true, false, 1);
    ASSERT_EQ(sentWithCode(31).size(), 1u);
    EXPECT_EQ(sentWithCode(31)[0].argument, "1");

    // Well past the throttle, so only the limit of one per process can hold this call back.
    clock_.advanceMillis(5000);
    RVUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_EQ(sentWithCode(31).size(), 1u);
}

TEST_F(RVUtilsBridge, StartupAndResumeInterstitialsUseTheirLocations) {
    // The same call with a first argument of false is sent below, so it is this true that
    // suppresses it.
    RVUtils::showChartboostOnAppStartup(true, true, false, 1);
    EXPECT_TRUE(sent.empty());
    RVUtils::showChartboostOnAppStartup(false, true, false, 1);
    RVUtils::showChartboostOnAppResume(true, false, 1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].argument, "1");
    // No 2 is passed in, so the resume location comes from the method itself.
    EXPECT_EQ(sent[1].argument, "2");
}

TEST_F(RVUtilsBridge, FirstRunKeysTellTheFirstProcessFromLaterOnes) {
    EXPECT_FALSE(RVUtils::isStarted());
    RVUtils::start();
    EXPECT_TRUE(RVUtils::isStarted());
    EXPECT_TRUE(RVUtils::isFirstRunAfterInstall());

    // A second process reads the flushed store again.
    stage::UserDefault::destroyInstance();
    // The store instance is dropped as well as the `RVUtils` state, so the values have to come
    // back from what the first `start()` saved.
    RVUtils::resetStateForTests();
    // Still true, because the stored keys are evaluated by `start()` and not by this query; only
    // after the next line does the answer change.
    EXPECT_TRUE(RVUtils::isFirstRunAfterInstall());
    RVUtils::start();
    EXPECT_FALSE(RVUtils::isFirstRunAfterInstall());
}

}  // namespace
}  // namespace varnelle::test
