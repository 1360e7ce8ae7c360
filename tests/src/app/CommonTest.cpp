/*
 * Checks the sound, music and advertising helpers of Common by the traces they leave: calls
 * recorded by the fixture's audio, codes sent over the bridge, log text and the static state of
 * RVUtils. Each test drives Common directly, then reads the records back. These build up over a
 * test, so a count that stays the same shows that the last call sent nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common.h"
#include "app/GameSettings.h"
#include "platform/VarnelleHost.h"
#include "src/framework/utils/BridgeTestFixture.h"
#include "support/LogCapture.h"

namespace varnelle::test {
namespace {

using ::testing::ElementsAre;

class CommonTest : public BridgeTest {
protected:
    // The host goes down first, while what the base fixture set up is still there.
    void TearDown() override {
        VarnelleHost::shutdown();
        BridgeTest::TearDown();
    }
    // Keeps the order and the repeats, so a track started twice is listed twice.
    std::vector<std::string> musicStarted() const {
        std::vector<std::string> paths;
        for (const auto& call : audio.calls()) {
            if (call.name == "playBackgroundMusic") paths.push_back(call.path);
        }
        return paths;
    }
};

// Keys are the file names without folder or extension and share their index with the paths: entry
// 1 is "camera" and "sound/camera.wav".
TEST_F(CommonTest, StartUpPreloadsTheCatalogueInOrderUnderFileNameKeys) {
    VarnelleHost::initialise(768, 1024);
    EXPECT_THAT(RVUtils::s_effectKeyVector,
                ElementsAre("button", "camera", "close", "theme1", "theme2", "theme3", "pop", "fly", "nail",
                            "diamond", "click", "pen", "home_play", "click2", "nail2"));
    std::vector<std::string> preloaded;
    for (const auto& call : audio.calls()) {
        if (call.name == "preloadEffect") preloaded.push_back(call.path);
    }
    EXPECT_EQ(preloaded, std::vector<std::string>(Common::kEffectFiles.begin(), Common::kEffectFiles.end()));
    EXPECT_EQ(RVUtils::s_effectVector[1], "sound/camera.wav");

    Common::loadEffect();  // once per file, however often it runs
    EXPECT_EQ(RVUtils::s_effectKeyVector.size(), Common::kEffectFiles.size());
}

TEST_F(CommonTest, MusicByNumberStartsOnlyOnAChangeAndSurvivesAStop) {
    Common::playBgMusic(2);
    Common::playBgMusic(2);
    Common::playBgMusic(1);
    // Stopping ends the sound but does not forget number 1, so the next call sees no change.
    Common::stopBgMusic();
    Common::playBgMusic(1);  // remembered: stays stopped
    EXPECT_THAT(musicStarted(), ElementsAre("sound/background2.mp3", "sound/background1.mp3"));
    EXPECT_FALSE(RVUtils::s_bgMusicIsPlaying);
}

// Four calls give three starts: the repeated name is skipped, while number 1 starts the same file
// again.
TEST_F(CommonTest, MusicByNameSwapsTheExtensionAndKeepsItsOwnMemory) {
    Common::playBgMusic("sound/background1.png");
    Common::playBgMusic("sound/background1.png");
    Common::playBgMusic(1);  // the number form does not know the name form's music
    Common::playBgMusic("music/show.png");
    EXPECT_THAT(musicStarted(),
                ElementsAre("sound/background1.mp3", "sound/background1.mp3", "music/show.mp3"));
    EXPECT_EQ(Common::s_playingBgMusic, "music/show.mp3");
}

TEST_F(CommonTest, BannerIsAskedForWithTheGamesUnitUnlessAdsAreOff) {
    RVUtils::start();
    Common::showAds();
    ASSERT_EQ(sentWithCode(12).size(), 1u);
    EXPECT_EQ(sentWithCode(12)[0].argument,
              std::string("5,-2,-1,0,0,") + GameSettings::BannerAdUnitId + ",0,0");

    // The one banner request sent before this stays the only one.
    RVUtils::setAdsDisabled(true);
    Common::showAds();
    EXPECT_EQ(sentWithCode(12).size(), 1u);
    EXPECT_TRUE(Common::isAdsRemoved());
}

TEST_F(CommonTest, InterstitialIsShownOnEveryCallThatPassesTheAdsTest) {
    stage::test::LogCapture log;
    Common::showChartBoost(true, false, 0);
    Common::showChartBoost(false, false, 2);
    EXPECT_EQ(sentWithCode(31).size(), 2u);
    EXPECT_EQ(sentWithCode(31)[1].argument, "2");
    EXPECT_TRUE(log.contains("showChartBoost: show chart boost integration."));

    // With ads off only a forced call passes here; the bridge still drops 31
    // while ads are disabled, so the player who switched ads off sees none.
    RVUtils::setAdsDisabled(true);
    // Without this the messages of the first two calls would still match below.
    log.clear();
    Common::showChartBoost(false, false, 2);
    EXPECT_FALSE(log.contains("show chart boost integration."));
    Common::showChartBoost(false, true, 2);
    EXPECT_TRUE(log.contains("show chart boost integration."));
    EXPECT_EQ(sentWithCode(31).size(), 2u);
}

// Replies are keyed by code: 102 gives the size as text, 57 the visibility.
TEST_F(CommonTest, AdsSizeIsZeroUnlessTheBannerIsReallyVisible) {
    answers[102] = "{200,100}";
    EXPECT_EQ(Common::getAdsSize(), stage::Size(0, 0));  // 57 unanswered: not visible
    answers[57] = "Y";
    EXPECT_EQ(Common::getAdsSize(), stage::Size(200, 100));
    // Both replies still describe a visible banner, so the zero comes from the ads switch alone.
    RVUtils::setAdsDisabled(true);
    EXPECT_EQ(Common::getAdsSize(), stage::Size(0, 0));
}

}  // namespace
}  // namespace varnelle::test
