// The single application object. The platform entry point creates it when
// the host's renderer first initialises the library and keeps it for the
// life of the process; applicationDidFinishLaunching runs the start-up
// sequence (GL view, design resolution and scale factors, frame interval,
// the splash, the session timer, the bridge); the life-cycle calls pause and
// resume the game, and a background stay of at least 30 s shows the host's
// interstitial and re-arms the session callbacks. Destroying it shuts the
// audio engine down.
// Main (GL) thread only.
#pragma once

#include <cstdint>

#include "app/SessionTimer.h"
#include "stage/base/RefPtr.h"
#include "stage/core/GLView.h"

/// Visible width / 768 and visible width / 1024 (the width both times),
/// written once at start-up; 1.0 until then.
extern float TO_SCALE_WIDTH;
extern float TO_SCALE_HEIGHT;

class GameApplication {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    /// A background stay at least this long (ms) counts as a new session.
    static constexpr int64_t kSessionResumeMillis = 30000;

    /// `view` is the host surface's view (retained); the director gets it at start-up.
    explicit GameApplication(stage::GLView* view);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    /// The start-up sequence; returns true.
    bool applicationDidFinishLaunching();
    /// The host sends the game to the background: the frame loop stops, the
    /// director and the music pause, and the time is noted.
    void applicationDidEnterBackground();
    /// The host brings the game back: the director, the frame loop and the
    /// music resume; after a stay of kSessionResumeMillis or more the
    /// interstitial shows and the session-resume callback is armed.
    void applicationWillEnterForeground();

    int64_t getBackgroundTime() const { return backgroundTime; }

private:
    stage::RefPtr<stage::GLView> view_;
    /// RVUtils::millisecond at the last background event; start-up leaves it 0.
    int64_t backgroundTime = 0;
    SessionTimer timer;
};
