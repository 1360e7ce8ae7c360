// Common: the game's sound-effect catalogue (preloaded once at start-up and
// played by key everywhere), the background-music choice of the scenes, and
// the ad calls with the game's own ad settings. Static members only; the
// state is process-wide and touched on the main (game) thread only.
#pragma once

#include <array>
#include <string>

#include "stage/base/Geometry.h"

class Common {
public:
    Common() = delete;

    /// The effect files in catalogue order; each is played by its file name
    /// without folder and extension ("sound/button.mp3" is "button").
    static constexpr std::array<const char*, 15> kEffectFiles = {
        "sound/button.mp3",    "sound/camera.wav",  "sound/close.mp3", "sound/theme1.mp3",
        "sound/theme2.mp3",    "sound/theme3.mp3",  "sound/pop.mp3",   "sound/fly.mp3",
        "sound/nail.mp3",      "sound/diamond.mp3", "sound/click.mp3", "sound/pen.mp3",
        "sound/home_play.mp3", "sound/click2.mp3",  "sound/nail2.mp3",
    };

    /// Adds every file of kEffectFiles once (RVUtils::addEffectOnce), in order.
    static void loadEffect();
    /// "sound/background<n>.mp3"; nothing when `n` is the number last started here.
    static void playBgMusic(int n);
    /// `name` with ".png" turned into ".mp3"; nothing when it is the path last
    /// started by this form (the two forms keep separate memories).
    static void playBgMusic(const char* name);
    /// Stops the music; the remembered number stays, so playBgMusic of it does nothing.
    static void stopBgMusic();

    /// The banner (action 12: type '5', the host's own placement) unless ads are switched off.
    static void showAds();
    static bool isAdsRemoved();
    /// The host's full-screen interstitial at `location` (action 31), unless
    /// ads are switched off and not `force`. The first flag changes nothing.
    static void showChartBoost(bool unused, bool force, int location);
    /// The banner's size in design units; (0, 0) while ads are off or the banner is not shown.
    static stage::Size getAdsSize();

    static int s_bgMusicIndex;            // -1: none started by number yet
    static std::string s_playingBgMusic;  // empty: none started by name yet

    /// Back to the state of a new process (tests).
    static void resetStateForTests();
};
