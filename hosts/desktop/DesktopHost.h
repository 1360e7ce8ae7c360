// The desktop program's body: makes the GL surface (an SDL window, or an
// offscreen picture through EGL with --headless), starts the library through
// its host entry points, answers its bridge actions, feeds it input (SDL
// events or a replayed script) and runs it at 60 frames per second. In a
// headless run time is the manual clock stepped by one frame interval per
// frame, so a script gives the same frames on every run. Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataFolderLock.h"
#include "HostActions.h"
#include "HostOptions.h"
#include "InputScript.h"
#include "Monkey.h"
#include "TouchMapper.h"
#include "WindowCompositor.h"

class RVInProcessTransport;

namespace stage {
class GLRenderer;
class HeadlessGLContext;
class ManualClock;
class RenderTexture;
}  // namespace stage

namespace varnelle::desktop {

class DesktopHost {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Runs until the window closes, the script exits or (headless, without a
    /// script) the frame count is reached. Returns the process exit code.
    int run();

private:
    struct Step {
        std::function<void()> action;
        int framesAfter = 0;
    };

    bool createSurface();
    void destroySurface();
    /// Finds the asset pack; false (with a message) when there is none.
    bool setUpAssets();
    /// False (with a message) when another copy of the game holds the data folder.
    bool lockDataFolder();
    void setUpBridge();
    bool loadScript();
    /// The soak's part of a frame: the next event when the last one is done,
    /// and the checks after the frame. False when the soak has failed.
    void feedMonkey();
    bool checkMonkey();
    void queueCommand(const ScriptCommand& command);
    void runFrame();
    /// The framebuffer standing for the window: the offscreen picture when headless.
    unsigned int windowFramebuffer() const;
    void pumpEvents();
    void handleResize(int width, int height);
    /// F11: the window fills the screen or goes back to its size (headless:
    /// the surface becomes a 1920 x 1080 screen and back).
    void toggleFullscreen();
    /// The window (headless: the surface) takes that many pixels.
    void resizeWindow(int width, int height);
    /// Touches at window pixels from the top-left: mapped into the game's
    /// frame; a touch that begins beside the frame (on a bar) is dropped.
    void sendTouches(const std::vector<TouchRecord>& records);
    void sendWindowTouch(TouchRecord::Phase phase, int id, float x, float y);
    /// A touch at frame pixels from the frame's top-left.
    void sendTouch(TouchRecord::Phase phase, int id, float x, float y);
    /// A design point as frame pixels from the top-left.
    void designToPixels(float x, float y, float& px, float& py) const;
    bool takeScreenshot(const std::string& name);
    /// Drops the GL context with every object in it and makes a new one, then
    /// tells the library (a second initialise), as a phone's renderer does.
    bool loseContext();
    int showDialog(const std::string& title, const std::string& message, bool yesNo);

    HostOptions options_;
    DataFolderLock dataLock_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool running_ = true;
    bool scriptFailed_ = false;
    bool inBackground_ = false;
    bool fullscreen_ = false;
    /// The window's size when not fullscreen, kept for the next run, and
    /// its place before it last went fullscreen without a window manager.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    int windowedX_ = 0;
    int windowedY_ = 0;
    bool bareFullscreen_ = false;  // fullscreen made by the host itself (no window manager)

    // Window mode.
    void* window_ = nullptr;     // SDL_Window
    void* glContext_ = nullptr;  // SDL_GLContext
    // Headless mode.
    std::unique_ptr<stage::HeadlessGLContext> headlessContext_;
    stage::RenderTexture* offscreen_ = nullptr;  // retained
    std::unique_ptr<stage::ManualClock> clock_;

    std::unique_ptr<stage::GLRenderer> renderer_;
    std::unique_ptr<WindowCompositor> compositor_;
    std::set<int> windowTouches_;  // ids of window touches that began inside the frame
    std::set<int> gameTouches_;    // ids of the touches the game has down now
    bool touchEnded_ = false;      // a touch ended since the last frame
    int headlessFrame_ = 0;        // frames run headless, for --draw-every
    std::unique_ptr<RVInProcessTransport> transport_;
    std::unique_ptr<HostActions> actions_;
    TouchMapper mouse_;
    std::deque<Step> script_;
    std::unique_ptr<Monkey> monkey_;
    int waitFrames_ = 0;
    bool hasScript_ = false;
};

}  // namespace varnelle::desktop
