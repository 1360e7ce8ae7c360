// The single application object. The platform entry point creates it when
// the host's renderer first initialises the library and keeps it for the
// life of the process; applicationDidFinishLaunching runs the start-up
// sequence (GL view, design resolution and scale factors, frame interval,
// the splash, the bridge). Destroying it shuts the audio engine down.
// Main (GL) thread only.
#pragma once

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

    /// `view` is the host surface's view (retained); the director gets it at start-up.
    explicit GameApplication(stage::GLView* view);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    /// The start-up sequence; returns true.
    bool applicationDidFinishLaunching();
    /// The host sends the game to the background: the frame loop stops and the director pauses.
    void applicationDidEnterBackground();
    /// The host brings the game back: the director resumes and the frame loop starts.
    void applicationWillEnterForeground();

private:
    stage::RefPtr<stage::GLView> view_;
};
