/*
 * Passes sound and ad requests on to RVUtils, adding the game's own choices of files, repeats to
 * skip and when ads stay hidden. Since each playBgMusic form remembers only its own last start,
 * playing number 1, then a name, then number 1 again makes no third start.
 */
#include "app/Common.h"

#include <cstdio>

#include "app/GameSettings.h"
#include "framework/utils/RVUtils.h"
#include "stage/base/Log.h"

int Common::s_bgMusicIndex = -1;
std::string Common::s_playingBgMusic;

void Common::loadEffect() {
    for (const char* path : kEffectFiles) RVUtils::addEffectOnce(path);
}

void Common::playBgMusic(int n) {
    if (n == s_bgMusicIndex) return;
    s_bgMusicIndex = n;
    // A 32-bit int prints as at most 11 characters, so the path needs no more than 32 bytes with
    // its terminator.
    char path[48];
    std::snprintf(path, sizeof path, "sound/background%d.mp3", n);
    RVUtils::playBackgroundMusic(path);
}

void Common::playBgMusic(const char* name) {
    if (!name) {
        stage::log(stage::kLogDebug, "RVUtils", "%s: %s", "playBgMusic", "no name");
        return;
    }
    std::string path = RVUtils::replace(name, ".png", ".mp3");
    if (path == s_playingBgMusic) return;
    RVUtils::playBackgroundMusic(path.c_str());
    s_playingBgMusic = path;
}

void Common::stopBgMusic() { RVUtils::stopBackgroundMusic(); }

void Common::showAds() {
    if (RVUtils::isAdsRemoved()) return;
    RVUtils::showAds(GameSettings::BannerAdUnitId, '5', -2, -1, 0, 0, kRVAlignmentCenter, stage::Point(0, 0));
}

bool Common::isAdsRemoved() { return RVUtils::isAdsRemoved(); }

void Common::showChartBoost(bool /*unused*/, bool force, int location) {
    if (RVUtils::isAdsRemoved() && !force) return;
    stage::log(stage::kLogDebug, "RVUtils", "%s: %s", "showChartBoost", "show chart boost integration.");
    RVUtils::showChartboost(location);
}

stage::Size Common::getAdsSize() {
    if (RVUtils::isAdsRemoved() || !RVUtils::isAdsReallyVisible()) return stage::Size();
    return RVUtils::getAdsSize('5');
}

// Clears only the two memories; music already playing is not stopped.
void Common::resetStateForTests() {
    s_bgMusicIndex = -1;
    s_playingBgMusic.clear();
}
