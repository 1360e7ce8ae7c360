/*
 * Plays the game on a desktop, in an SDL window or, headless, on an offscreen picture with a clock
 * moved by hand. run() sets everything up and then loops: take events, run the script steps that
 * are due, play a frame and let the compositor put it on the window. Script files and the monkey
 * feed the same queue of steps, script_, and waitFrames_ holds that queue back between steps.
 * Mouse, finger and scripted touches all meet in sendTouch(), which notes the fingers that are
 * down so that runFrame() knows which frames to draw.
 */
#include "DesktopHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CanvasDemoScene.h"
#include "DriverLeaks.h"
#include "FrameLayout.h"
#include "HandDemoScene.h"
#include "HostChecks.h"
#include "ParentalGate.h"
#include "StopSignals.h"
#include "WidgetsDemoScene.h"
#include "WindowSizeMemory.h"
#include "framework/utils/RVInProcessTransport.h"
#include "framework/utils/RVScreenshotWriter.h"
#include "platform/VarnelleHost.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/render/GLRenderer.h"
#include "stage/render/GLStateCache.h"
#include "stage/render/HeadlessGLContext.h"
#include "stage/render/Renderer.h"
#include "stage/services/FileUtils.h"
#include "stage/services/UserDefault.h"

extern char** environ;

namespace varnelle::desktop {

namespace {

const char* const kTag = "DesktopHost";
// One sixtieth of a second, rounded: 1000000 / 60 is 16666.7. A headless frame moves the clock by
// this much.
constexpr int64_t kFrameMicros = 16667;
/// The bridge action the library sends once its home scene has replaced the splash.
constexpr int kHomeSceneShownAction = 14;
/// The screen a headless run pretends to have when it goes fullscreen.
constexpr int kHeadlessScreenWidth = 1920;
constexpr int kHeadlessScreenHeight = 1080;
/// The longest line of a message box, in characters.
constexpr size_t kDialogLineLength = 56;

// An unset and an empty HOME are treated alike, so that the paths built on the result stay
// absolute.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

/// The user's Pictures folder from the XDG user-dirs file, or ~/Pictures.
std::string picturesFolder() {
    std::string config =
        std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : homeFolder() + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // An empty line fails the prefix test first, so back() is not reached on an empty string.
        // Comments and the other folders of the file are passed over here too.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        // Cuts out what stands between the quotes. With HOME=/home/kid, the line
        // XDG_PICTURES_DIR="$HOME/Bilder" gives $HOME/Bilder, and the five characters of $HOME are
        // then replaced to give /home/kid/Bilder. If the line is just the key, the length wraps
        // round to npos and the value is empty.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = homeFolder() + value.substr(5);
        // A value that is empty or relative does not count: the search goes on, and ~/Pictures is
        // the answer when no line gives an absolute path.
        if (!value.empty() && value[0] == '/') return value;
    }
    return homeFolder() + "/Pictures";
}

/// Opens http, https and mailto links with the desktop's opener. The link is
/// one argument of the opener, never shell text; other schemes are refused.
bool openLink(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && url.rfind("mailto:", 0) != 0) {
        stage::log(stage::kLogWarn, kTag, "refusing to open a link of another kind: %s", url.c_str());
        return false;
    }
    // The argument list takes writable char pointers, hence the array and the copy of the link.
    // The null pointer ends the list.
    char opener[] = "xdg-open";
    std::string copy = url;
    char* argv[] = {opener, copy.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // Collects the child, so that it does not stay behind as a zombie, and gets its exit code. The
    // caller is held up until the opener returns.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Whether a window manager frames the window (it tells SDL the frame's
/// edges). A bare X server has none, and there SDL's fullscreen is a flag
/// only: the window keeps its size and place.
bool isFramedByWindowManager(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // The call returns 0 on success, but success with four zero edges is no proof of a frame, so
    // at least one edge has to be wider than nothing.
    return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
           (top != 0 || left != 0 || bottom != 0 || right != 0);
}

std::string executableFolder() {
    std::error_code error;
    // The link names the running program itself, so the result does not depend on the working
    // folder or on how the program was started. If it cannot be read, the current folder stands
    // in.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : path.parent_path().string();
}

}  // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

// Covers runs that stopped half way through their set-up as well, since destroySurface() tests for
// the pieces that may not have been made.
DesktopHost::~DesktopHost() { destroySurface(); }

// Returns 2 for a script that cannot be read, 1 for a failed set-up, a failed script or a monkey's
// find, and 0 otherwise. A second copy started on a locked data folder also ends with 1.
int DesktopHost::run() {
    // A driver already named in the environment is kept. The dummy one has to be set before SDL
    // opens its audio, or a headless run would look for a real device.
    if (options_.headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    installStopSignals();
    // Steps can be queued this early because queueCommand() only stores them: they look at
    // compositor_ and actions_ when the loop runs them. A script with a mistake therefore ends the
    // run before a window opens.
    if (!loadScript()) return 2;
    if (!setUpAssets()) return 1;
    if (!lockDataFolder()) return 1;
    if (!createSurface()) return 1;
    // The bridge has to be in place before VarnelleHost::initialise() below, so that what the game
    // sends while starting finds its handlers.
    setUpBridge();
    compositor_ = std::make_unique<WindowCompositor>(renderer_.get());
    if (!compositor_->resize(pixelWidth_, pixelHeight_)) {
        std::fprintf(stderr, "varnelle: cannot make the game's frame picture\n");
        return 1;
    }
    compositor_->compose(windowFramebuffer());

    const FrameLayout& layout = compositor_->getLayout();
    // The game is told the size of its frame, not of the window; the compositor places the one
    // inside the other.
    VarnelleHost::initialise(layout.frameWidth, layout.frameHeight);
    // A demo replaces the splash, so no home scene will end the launch screen.
    if (!options_.demo.empty()) compositor_->hideLaunch();
    if (options_.demo == "canvas") {
        if (CanvasDemoScene* demo = CanvasDemoScene::create())
            stage::Director::getInstance()->replaceScene(demo);
    } else if (options_.demo == "widgets") {
        if (WidgetsDemoScene* demo = WidgetsDemoScene::create())
            stage::Director::getInstance()->replaceScene(demo);
    } else if (options_.demo == "hand") {
        if (HandDemoScene* demo = HandDemoScene::create()) stage::Director::getInstance()->replaceScene(demo);
    }
    if (options_.monkey) {
        monkey_ = std::make_unique<Monkey>(options_.monkeySeed, options_.monkeyEvents);
        std::error_code error;
        const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
        // The replay command repeats the size and the drawing rate along with the program, so that
        // the failing run can be played again under the same conditions.
        std::string replay = (error ? std::string("varnelle") : program) + " --headless --size " +
                             std::to_string(options_.width) + "x" + std::to_string(options_.height);
        if (options_.drawEvery > 1) replay += " --draw-every " + std::to_string(options_.drawEvery);
        monkey_->setProgram(replay);
        monkey_->reportCrashes();
        // Marks the run as scripted, which keeps the limit of options_.frames at the end of the
        // loop from stopping it. checkMonkey() decides when it is over.
        hasScript_ = true;
    }
    int headlessFrames = 0;
    while (running_) {
        if (!options_.headless) pumpEvents();
        // The signal is acted on here, in the ordinary flow of the loop, so that the settings are
        // still flushed and the game shut down below.
        if (isStopRequested()) {
            std::fprintf(stderr, "varnelle: stopping on signal %d\n", stopSignal());
            running_ = false;
        }
        if (!running_) break;
        // Comes before the queue is worked off, so that an event chosen now starts in this very
        // frame.
        if (monkey_) feedMonkey();

        // Script steps due at this frame.
        while (running_ && waitFrames_ == 0 && !script_.empty()) {
            Step step = std::move(script_.front());
            script_.pop_front();
            step.action();
            // A step that asks for no frames lets the next one run in the same pass. After a step
            // that asks for 2, two frames are played: the count falls to 1 and then to 0 below,
            // and the queue moves on in the pass after that.
            waitFrames_ = step.framesAfter;
        }
        // Ends a headless run once the last step has had its frames. With a window the game stays
        // open after the script, and the user goes on from there.
        if (!monkey_ && hasScript_ && script_.empty() && waitFrames_ == 0 && options_.headless)
            running_ = false;
        // An exit step takes effect here, before another frame is played.
        if (!running_) break;

        runFrame();
        if (monkey_ && !checkMonkey()) break;
        if (waitFrames_ > 0) --waitFrames_;
        // The frame limit holds for headless runs without a script. The counter stands last in the
        // test, so it counts in those runs alone: with a limit of 100 the loop ends after the
        // hundredth frame.
        if (options_.headless && !hasScript_ && ++headlessFrames >= options_.frames) running_ = false;
    }
    // Whatever ended the run (the window, the script, a signal), pending
    // settings are written as on any normal exit.
    if (!stage::UserDefault::getInstance()->flush())
        std::fprintf(stderr, "varnelle: the settings could not be saved\n");
    // The windowed size is the one kept, not the fullscreen one, so the next start opens as large
    // as the window was before it covered the screen.
    if (window_ && windowedWidth_ > 0) saveWindowSize(windowSizePath(), windowedWidth_, windowedHeight_);
    // The game closes while its GL context still exists; destroySurface() takes the context away
    // later, from the destructor.
    VarnelleHost::shutdown();
    return scriptFailed_ ? 1 : 0;
}

// Asks the monkey for one event at a time, and not before the steps of the last one have run and
// their frames have passed. Events therefore do not overlap, and a problem can be laid to the
// event that was playing.
void DesktopHost::feedMonkey() {
    if (!script_.empty() || waitFrames_ > 0 || monkey_->isDone()) return;
    queueCommand(monkey_->next());
    const int event = monkey_->getEventNumber();
    if (event % 1000 == 0) {
        std::printf("monkey: event %d of %d\n", event, options_.monkeyEvents);
        std::fflush(stdout);
    }
}

// Looks the game over after each frame of a monkey run. False means a problem was found and the
// loop must stop at once; the frame that ends a faultless run still returns true and stops the
// loop through running_.
bool DesktopHost::checkMonkey() {
    const std::string problem = monkey_->checkFrame();
    if (problem.empty()) {
        // Having handed out its last event is not enough for the monkey: that event's steps and
        // frames have to be played and checked as well.
        if (monkey_->isDone() && script_.empty() && waitFrames_ == 0) {
            std::printf(
                "%smonkey: %d events of seed %llu played clean (%d scene exits, %d revisits checked)\n",
                monkey_->summary().c_str(), monkey_->getEventNumber(),
                static_cast<unsigned long long>(monkey_->getSeed()), monkey_->getSceneExits(),
                monkey_->getRevisitsChecked());
            running_ = false;
        }
        return true;
    }
    std::printf("monkey: FAILED at event %d of %d (seed %llu): %s\n  replay: %s\n", monkey_->getEventNumber(),
                options_.monkeyEvents, static_cast<unsigned long long>(monkey_->getSeed()), problem.c_str(),
                monkey_->replayCommand().c_str());
    std::fflush(stdout);
    // Turns the exit code of run() into 1, as a failed screenshot in a script does.
    scriptFailed_ = true;
    running_ = false;
    return false;
}

bool DesktopHost::lockDataFolder() {
    std::string error;
    const std::string folder = stage::FileUtils::getInstance()->getWritablePath();
    // Just one outcome stops the start: another copy that holds the lock. A lock that cannot be
    // made at all lets the game play on without it.
    switch (dataLock_.acquire(folder, error)) {
        case DataFolderLock::Result::kLocked:
            return true;
        case DataFolderLock::Result::kHeldByAnother:
            std::fprintf(stderr, "varnelle: the game is already running (it holds the data folder %s)\n",
                         folder.c_str());
            return false;
        case DataFolderLock::Result::kFailed:
            // A read-only or odd folder should not keep a child from playing.
            stage::log(stage::kLogWarn, kTag, "playing without the data folder lock: %s", error.c_str());
            return true;
    }
    return true;
}

// Makes a current GL context first and the renderer after it, by either of two ways. When it
// returns false, some pieces may already exist; they are left in the members for destroySurface()
// to release.
bool DesktopHost::createSurface() {
    pixelWidth_ = options_.width;
    pixelHeight_ = options_.height;
    if (options_.headless) {
        headlessContext_ = std::make_unique<stage::HeadlessGLContext>();
        if (!headlessContext_->create()) {
            std::fprintf(stderr, "varnelle: no offscreen GL ES 2 context could be made\n");
            return false;
        }
        // Time stands still on this clock unless runFrame() moves it, so the same script sees the
        // same times on a slow and on a fast machine. install() gets a plain pointer, and
        // destroySurface() withdraws it before the clock goes.
        clock_ = std::make_unique<stage::ManualClock>();
        stage::Clock::install(clock_.get());
        renderer_ = std::make_unique<stage::GLRenderer>();
        offscreen_ = stage::RenderTexture::create(pixelWidth_, pixelHeight_);
        if (!offscreen_) return false;
        // The host keeps a reference of its own for as long as the picture stands for the window.
        // destroySurface() gives it back, or resizeWindow() when it swaps the picture.
        offscreen_->retain();
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "varnelle: cannot start SDL video: %s (try --headless)\n", SDL_GetError());
            return false;
        }
        // These have to be set before the window is made, because SDL chooses the window's pixel
        // format by them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // With this hint and the one for the other direction below, SDL does not make up finger
        // events from the mouse or mouse events from fingers. pumpEvents() handles both kinds, so
        // one press would otherwise reach the game twice.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Our own SIGINT and SIGTERM handling works the same with and without a window.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

        // The size of the last run, unless one is asked for; shrunk to fit
        // the screen, keeping its shape.
        int windowW = options_.width, windowH = options_.height;
        if (!options_.sizeGiven) loadWindowSize(windowSizePath(), windowW, windowH);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            // The 1.0 keeps a window from being enlarged. A 1536x2048 window on a usable area of
            // 1920x1080 gives 1.15 across and 0.485 down; the smaller one wins and the window
            // becomes 745x993, at most 92 percent of the screen either way.
            float fit = std::min({1.0f, 0.92f * usable.w / windowW, 0.92f * usable.h / windowH});
            windowW = static_cast<int>(windowW * fit);
            windowH = static_cast<int>(windowH * fit);
        }
        int windowX = SDL_WINDOWPOS_CENTERED, windowY = SDL_WINDOWPOS_CENTERED;
        SDL_Rect screen;
        // If the bounds cannot be read, the window keeps its fitted size and the fullscreen flag
        // below is all that makes it cover the screen.
        if (options_.kiosk && SDL_GetDisplayBounds(0, &screen) == 0) {
            // Where no window manager makes a window fullscreen (a kiosk's
            // bare X server), SDL only says it is: it covers the screen itself.
            windowX = screen.x;
            windowY = screen.y;
            windowW = screen.w;
            windowH = screen.h;
        }
        SDL_Window* window =
            SDL_CreateWindow("Varnelle", windowX, windowY, windowW, windowH,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 (options_.kiosk ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!window) {
            std::fprintf(stderr, "varnelle: cannot open a window: %s (try --headless)\n", SDL_GetError());
            return false;
        }
        // Stored before the context is tried, so that destroySurface() can close the window if
        // that fails.
        window_ = window;
        fullscreen_ = options_.kiosk;
        if (!fullscreen_) {
            windowedWidth_ = windowW;
            windowedHeight_ = windowH;
        }
        glContext_ = SDL_GL_CreateContext(window);
        if (!glContext_) {
            std::fprintf(stderr, "varnelle: cannot make a GL ES 2 context: %s\n", SDL_GetError());
            return false;
        }
        // A refusal does not stop the start: runFrame() sleeps away what is left of a frame's
        // time.
        if (SDL_GL_SetSwapInterval(1) != 0)
            stage::log(stage::kLogInfo, kTag, "no vsync: pacing by the clock");
        // From here on sizes are in pixels, not in window units. On a screen with a scale of 2, a
        // 768x1024 window has 1536x2048 pixels to draw.
        SDL_GL_GetDrawableSize(window, &pixelWidth_, &pixelHeight_);
        stage::GLStateCache::getInstance()->setContextAvailable(true);
        renderer_ = std::make_unique<stage::GLRenderer>();
    }
    stage::Director::getInstance()->setRenderer(renderer_.get());
    keepGLDriverLoaded();
    return true;
}

// Takes down what createSurface() made, in an order that matters: the director lets go of the
// renderer before it is deleted, and the offscreen picture and the renderer go while their context
// still exists. The context comes next and the window last.
void DesktopHost::destroySurface() {
    stage::Director::getInstance()->setRenderer(nullptr);
    STAGE_SAFE_RELEASE_NULL(offscreen_);
    renderer_.reset();
    if (headlessContext_) {
        headlessContext_->destroy();
        headlessContext_.reset();
    }
    if (clock_) {
        stage::Clock::install(nullptr);
        clock_.reset();
    }
    if (glContext_) {
        stage::GLStateCache::getInstance()->setContextAvailable(false);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
        glContext_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
        SDL_Quit();
    }
}

bool DesktopHost::setUpAssets() {
    // Beside the program, where `cmake --install` puts it (share/varnelle
    // beside bin/), and, for the program in the build tree only, the build's.
    const std::string folder = executableFolder();
    // For a program in /usr/bin these are /usr/bin/assets and the installed folder, which is
    // joined onto /usr.
    std::vector<std::string> builtIn = {
        folder + "/assets",
        (std::filesystem::path(folder).parent_path() / VARNELLE_INSTALLED_ASSET_DIR).string()};
    std::error_code error;
    // equivalent() compares the folders themselves, so a link or another spelling of the path
    // still matches. Given an error code, it answers false instead of throwing when the build
    // folder does not exist, as on a machine where the program was just installed.
    if (std::filesystem::equivalent(folder, VARNELLE_BUILD_PROGRAM_DIR, error))
        builtIn.push_back(VARNELLE_BUILD_ASSET_DIR);
    AssetPackSearch search = findAssetPacks(options_.assetRoot, builtIn);
    if (!search.error.empty()) {
        std::fprintf(stderr, "varnelle: %s\n", search.error.c_str());
        return false;
    }
    stage::FileUtils::getInstance()->setSearchPaths(search.roots);
    // front() relies on findAssetPacks() giving at least one root whenever its error text is
    // empty.
    std::printf("host: asset pack %s\n", search.roots.front().c_str());
    std::fflush(stdout);
    return true;
}

// Wires the game to the desktop in a circle: what the game sends goes through transport_ to
// actions_, and the answers of actions_ go back through transport_. The handlers hold a plain
// pointer to this host, so it has to outlive their use.
void DesktopHost::setUpBridge() {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    HostFolders folders;
    folders.pictures = picturesFolder();
    // The names are joined straight onto the cache path, which therefore has to end in a slash.
    folders.temporary = files->getCachePath() + "tmp/";
    folders.mail = files->getCachePath() + "mail";
    folders.shared = files->getCachePath() + "shared";
    actions_ = std::make_unique<HostActions>(options_, folders);
    transport_ = std::make_unique<RVInProcessTransport>();

    actions_->setDialogFunction([this](const std::string& title, const std::string& message, bool yesNo) {
        return showDialog(title, message, yesNo);
    });
    actions_->setAnswerFunction(
        [this](int tag, const std::string& value, int action) { transport_->answer(tag, value, action); });
    actions_->setOpenFunction(openLink);
    if (options_.parentalGate) actions_->setGateFunction(ParentalGate::ask);
    actions_->setAssetListFunction([](const std::string& folder, const std::string& suffix) {
        std::vector<std::string> names;
        stage::FileUtils* fu = stage::FileUtils::getInstance();
        std::string full = fu->fullPathForFilename(folder);
        // A folder that is in no search path gives an empty list. For one that is found, bare file
        // names are returned, without the folder and without subfolders.
        if (full.empty()) return names;
        for (const auto& entry : fu->listDirectory(full)) {
            if (!entry.isDirectory && entry.name.size() >= suffix.size() && entry.name.ends_with(suffix)) {
                names.push_back(entry.name);
            }
        }
        return names;
    });
    std::string sample = files->fullPathForFilename("desktop/sample_photo.png");
    actions_->setSamplePhoto(sample);

    transport_->setSendHandler([this](int action, int tag, const std::string& argument, bool withCallback) {
        // The splash has handed over to the home scene: the launch screen goes.
        if (action == kHomeSceneShownAction && compositor_) compositor_->hideLaunch();
        actions_->onSend(action, tag, argument, withCallback);
    });
    transport_->setAskHandler(
        [this](int action, const std::string& argument) { return actions_->onAsk(action, argument); });
    // Installed last, when both handlers are set, so that no message can reach a transport that
    // has nobody to pass it to.
    RVBridgeTransport::install(transport_.get());
}

bool DesktopHost::loadScript() {
    if (options_.scriptPath.empty()) return true;
    ScriptParseResult parsed = loadInputScript(options_.scriptPath);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "varnelle: %s: %s\n", options_.scriptPath.c_str(), parsed.error.c_str());
        return false;
    }
    // Set even for a script without commands. Such a script ends a headless run before its first
    // frame instead of leaving it to the frame limit.
    hasScript_ = true;
    for (const ScriptCommand& command : parsed.commands) queueCommand(command);
    return true;
}

// Breaks one command into steps, each an action and the number of frames to play after it. The
// steps keep a copy of the command, because the original may be gone by the time they run. Places
// are also converted at that time, so a tap after a resize step lands by the new layout.
void DesktopHost::queueCommand(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    using Phase = TouchRecord::Phase;
    auto point = [this, c](float x, float y, float& px, float& py) {
        if (c.pixels) {
            // Window pixels, as a screenshot shows them, into the frame.
            compositor_->getLayout().windowToFrame(x, y, px, py);
        } else {
            designToPixels(x, y, px, py);
        }
    };
    auto framesFor = [](int millis) {
        // Turns a time into frames at 60 per second, rounded but at least one: 300 ms gives 18
        // frames, and 5 ms, which is 0.3 of a frame, still gives 1. The lower bound also keeps the
        // drags below from dividing by zero.
        return std::max(1, static_cast<int>(std::lround(millis * 60.0 / 1000.0)));
    };

    switch (c.kind) {
        case Kind::kTap:
            // The finger stays down for two frames before it is lifted, and one more frame is
            // played after that, so the game runs with the finger down and again with it up before
            // the next command.
            script_.push_back({[this, c, point] {
                                   float x, y;
                                   point(c.values[0], c.values[1], x, y);
                                   sendTouch(Phase::kBegan, 0, x, y);
                               },
                               2});
            script_.push_back({[this, c, point] {
                                   float x, y;
                                   point(c.values[0], c.values[1], x, y);
                                   sendTouch(Phase::kEnded, 0, x, y);
                               },
                               1});
            break;
        case Kind::kDrag: {
            int steps = framesFor(c.milliseconds);
            script_.push_back({[this, c, point] {
                                   float x, y;
                                   point(c.values[0], c.values[1], x, y);
                                   sendTouch(Phase::kBegan, 0, x, y);
                               },
                               1});
            // The steps run from 1 to the full count, so the last move already lies on the end
            // point and the release comes in the same place. A drag of 500 ms takes 32 frames: one
            // for the press, 30 moves and one for the release.
            for (int i = 1; i <= steps; ++i) {
                float t = static_cast<float>(i) / steps;
                script_.push_back({[this, c, point, t] {
                                       float x, y;
                                       point(c.values[0] + (c.values[2] - c.values[0]) * t,
                                             c.values[1] + (c.values[3] - c.values[1]) * t, x, y);
                                       sendTouch(Phase::kMoved, 0, x, y);
                                   },
                                   1});
            }
            script_.push_back({[this, c, point] {
                                   float x, y;
                                   point(c.values[2], c.values[3], x, y);
                                   sendTouch(Phase::kEnded, 0, x, y);
                               },
                               1});
            break;
        }
        case Kind::kPinch: {
            // Two fingers on a horizontal line through (x, y), their distance
            // going from values[2] to values[3] in 300 ms.
            const int steps = framesFor(300);
            // Sends both fingers in one step, so that no frame is played between them. They lie
            // half the distance to either side: around x = 384, a distance of 100 puts them at 334
            // and 434.
            auto fingers = [this, c, point](float distance, Phase phase) {
                float ax, ay, bx, by;
                point(c.values[0] - distance / 2, c.values[1], ax, ay);
                point(c.values[0] + distance / 2, c.values[1], bx, by);
                sendTouch(phase, 0, ax, ay);
                sendTouch(phase, 1, bx, by);
            };
            script_.push_back({[fingers, c] { fingers(c.values[2], Phase::kBegan); }, 1});
            for (int i = 1; i <= steps; ++i) {
                // Grows or shrinks the distance evenly. From 100 to 400 in 18 steps, the ninth
                // move has a distance of 250.
                float d = c.values[2] + (c.values[3] - c.values[2]) * static_cast<float>(i) / steps;
                script_.push_back({[fingers, d] { fingers(d, Phase::kMoved); }, 1});
            }
            script_.push_back({[fingers, c] { fingers(c.values[3], Phase::kEnded); }, 1});
            break;
        }
        case Kind::kWaitFrames:
            // Waiting is a step that does nothing; the frames to play after it make the pause.
            script_.push_back({[] {}, c.frames});
            break;
        case Kind::kWaitMillis:
            script_.push_back({[] {}, framesFor(c.milliseconds)});
            break;
        case Kind::kKey:
            script_.push_back({[this, c] {
                                   if (c.text == "fullscreen") {
                                       toggleFullscreen();
                                   } else {
                                       // Any word other than "fullscreen" and "back" counts as the
                                       // menu key.
                                       c.text == "back" ? VarnelleHost::keyBack() : VarnelleHost::keyMenu();
                                   }
                               },
                               1});
            break;
        case Kind::kResize:
            script_.push_back(
                {[this, c] { resizeWindow(static_cast<int>(c.values[0]), static_cast<int>(c.values[1])); },
                 1});
            break;
        case Kind::kBackground:
            script_.push_back({[] { VarnelleHost::enterBackground(); }, 1});
            break;
        case Kind::kForeground:
            script_.push_back({[] { VarnelleHost::enterForeground(); }, 1});
            break;
        case Kind::kAnswer:
            // Takes no frame, so the policy is already in force for the command that follows.
            // Words other than "yes" and "no" choose the first button.
            script_.push_back({[this, c] {
                                   actions_->setAnswerPolicy(c.text == "yes"  ? DialogAnswer::kYes
                                                             : c.text == "no" ? DialogAnswer::kNo
                                                                              : DialogAnswer::kFirstButton);
                               },
                               0});
            break;
        case Kind::kScreenshot:
            script_.push_back({[this, c] {
                                   // The game's own runFrame() is called here, past the one of
                                   // this class, because that one would move the headless clock.
                                   // Without this the picture would still show the last frame that
                                   // was drawn.
                                   if (options_.drawScreenshotsOnly) {
                                       // The picture is drawn now, by frames of no game time:
                                       // the first brings what the game paints into its
                                       // pictures up to date, the second shows them.
                                       for (int i = 0; i < 3; ++i) VarnelleHost::runFrame();
                                       compositor_->compose(windowFramebuffer());
                                   }
                                   // A failed picture makes the exit code 1 but lets the script go
                                   // on, unlike a context that cannot be made again, which ends
                                   // the run.
                                   if (!takeScreenshot(c.text)) scriptFailed_ = true;
                               },
                               0});
            break;
        case Kind::kExit:
            script_.push_back({[this] { running_ = false; }, 0});
            break;
        case Kind::kRestart:
            // Closes and starts the game alone. The window, the renderer, the bridge and the
            // compositor stay, and so does the frame size that the new start is given.
            script_.push_back({[this] {
                                   VarnelleHost::shutdown();
                                   const FrameLayout& frame = compositor_->getLayout();
                                   VarnelleHost::initialise(frame.frameWidth, frame.frameHeight);
                               },
                               1});
            break;
        case Kind::kLoseContext:
            script_.push_back({[this] {
                                   if (!loseContext()) {
                                       scriptFailed_ = true;
                                       running_ = false;
                                   }
                               },
                               1});
            break;
    }
}

unsigned int DesktopHost::windowFramebuffer() const {
    // 0 is the window's own framebuffer in GL. The offscreen name changes whenever that picture is
    // made anew, so callers ask each time and do not store it.
    return offscreen_ ? offscreen_->getFramebufferName() : 0;
}

void DesktopHost::runFrame() {
    if (options_.headless) {
        clock_->advanceMicros(kFrameMicros);
        // A headless frame takes no time of its own: the pictures the game
        // writes on its worker (the photo frame, album and mail pictures)
        // are whole before the next frame, so a script gives the same
        // frames on every run however fast the machine is.
        RVScreenshotWriter* writer = RVScreenshotWriter::getInstance();
        if (writer->getPendingCount() > 0) writer->waitUntilWritten();
        // While a finger is down the game may paint as it draws (the canvas
        // does), so those frames are drawn whatever the option says.
        const bool fingerDown = !gameTouches_.empty() || touchEnded_;
        // sendTouch() has already dropped a lifted finger from gameTouches_, so this flag is what
        // gets the frame of the release drawn. It counts for one frame and is cleared here.
        touchEnded_ = false;
        // (--draw-every thins out every frame alike: a soak does not look at the pictures.)
        const bool skipped = options_.drawEvery > 1 && ++headlessFrame_ % options_.drawEvery != 0;
        // The two options differ while a finger is down: drawing for screenshots alone then draws
        // the frame, while thinning out still skips it. With a rate of 4, frames 1, 2 and 3 are
        // skipped and frame 4 is drawn.
        if ((options_.drawScreenshotsOnly && !fingerDown) || skipped) {
            // The frame runs its timers, actions and touches but draws no
            // scene: without a renderer the director skips the drawing, while
            // render textures the game draws into keep the current renderer.
            stage::Director* director = stage::Director::getInstance();
            director->setRenderer(nullptr);
            stage::Renderer::setCurrent(renderer_.get());
            VarnelleHost::runFrame();
            director->setRenderer(renderer_.get());
            // What the game painted is carried out now, as a drawn frame's
            // start would: the software driver otherwise queues it all.
            renderer_->finish();
            // Leaves without composing, so the offscreen picture keeps showing the last frame that
            // was drawn.
            return;
        }
        VarnelleHost::runFrame();
        compositor_->compose(windowFramebuffer());
        return;
    }
    uint64_t start = SDL_GetTicks64();
    VarnelleHost::runFrame();
    compositor_->compose(windowFramebuffer());
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    // Without vsync (or while hidden), keep to about 60 frames per second.
    uint64_t spent = SDL_GetTicks64() - start;
    // A frame that took 5 ms sleeps for 11. With vsync the swap has usually used up the time, and
    // little or no sleep is left.
    if (spent < 16) SDL_Delay(static_cast<uint32_t>(16 - spent));
}

void DesktopHost::pumpEvents() {
    SDL_Event event;
    float scaleX = 1, scaleY = 1;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &windowW, &windowH);
    // SDL gives the mouse in window units, while the layout works in pixels. A window 768 units
    // wide with 1536 pixels has a scale of 2, so a click at 100 becomes 200. The test keeps a
    // window of no size from causing a division by zero; the scale is then 1.
    if (windowW > 0 && windowH > 0) {
        scaleX = static_cast<float>(pixelWidth_) / windowW;
        scaleY = static_cast<float>(pixelHeight_) / windowH;
    }
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // A kiosk keeps playing: only the machine's owner stops it (a signal).
                if (options_.kiosk) {
                    stage::log(stage::kLogInfo, kTag, "kiosk: the window stays open");
                } else {
                    running_ = false;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    // Ctrl or Shift lets a mouse play a pinch. The keys are read when the button
                    // goes down, and changing them later in the same press is not passed on.
                    bool pinch = (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0;
                    sendTouches(mouse_.mouseDown(event.button.x * scaleX, event.button.y * scaleY, pinch));
                }
                break;
            case SDL_MOUSEMOTION:
                sendTouches(mouse_.mouseMove(event.motion.x * scaleX, event.motion.y * scaleY));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    sendTouches(mouse_.mouseUp(event.button.x * scaleX, event.button.y * scaleY));
                }
                break;
            case SDL_FINGERDOWN:
                // Finger positions come as fractions of the window from 0 to 1, so they are
                // multiplied by the pixel size and do not need the mouse's scale.
                sendTouches(mouse_.fingerDown(event.tfinger.fingerId, event.tfinger.x * pixelWidth_,
                                              event.tfinger.y * pixelHeight_));
                break;
            case SDL_FINGERMOTION:
                sendTouches(mouse_.fingerMove(event.tfinger.fingerId, event.tfinger.x * pixelWidth_,
                                              event.tfinger.y * pixelHeight_));
                break;
            case SDL_FINGERUP:
                sendTouches(mouse_.fingerUp(event.tfinger.fingerId, event.tfinger.x * pixelWidth_,
                                            event.tfinger.y * pixelHeight_));
                break;
            case SDL_KEYDOWN:
                // A key held down repeats its event, which would send "back" many times over or
                // flip fullscreen to and fro.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                    VarnelleHost::keyBack();
                if (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_MENU)
                    VarnelleHost::keyMenu();
                if (event.key.keysym.sym == SDLK_F11) toggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // The host's own state: on its way to fullscreen the
                        // window first takes the screen's size unflagged.
                        if (!fullscreen_) {
                            windowedWidth_ = event.window.data1;
                            windowedHeight_ = event.window.data2;
                        }
                        // The event carries window units, which is what the remembered windowed
                        // size needs. The frame is laid out in pixels, so the drawable size is
                        // asked for separately.
                        int w = 0, h = 0;
                        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
                        handleResize(w, h);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Once the focus is gone, the release may never arrive and the game would
                        // go on believing in a finger. The cancel is sent first, so the game gets
                        // it before it goes into the background.
                        sendTouches(mouse_.cancelAll());
                        // Minimising a window can bring both of these events. The flag makes one
                        // call to the game out of them, and the way back is guarded in the same
                        // manner.
                        if (!inBackground_) {
                            inBackground_ = true;
                            VarnelleHost::enterBackground();
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        if (inBackground_) {
                            inBackground_ = false;
                            VarnelleHost::enterForeground();
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void DesktopHost::toggleFullscreen() {
    // A kiosk stays fullscreen.
    if (options_.kiosk) return;
    // Flipped before the window changes, so that pumpEvents() already sees the new state when the
    // size event comes and does not take the screen's size for the windowed one.
    fullscreen_ = !fullscreen_;
    if (window_) {
        // The size-changed events that follow lay the frame out anew. SDL
        // asks the window manager, which also puts the window back; where
        // there is none (a bare X server) SDL only says the window is
        // fullscreen, so the window covers the screen itself first and
        // takes its own size and place back afterwards.
        auto* window = static_cast<SDL_Window*>(window_);
        if (fullscreen_) {
            SDL_Rect screen;
            // Decided on the way in and remembered for the way out, because a window that is
            // already fullscreen has no frame to ask about. A display index below zero means SDL
            // does not know the display; the first one is used then.
            bareFullscreen_ =
                !isFramedByWindowManager(window) &&
                SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) == 0;
            if (bareFullscreen_) {
                SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
                SDL_SetWindowPosition(window, screen.x, screen.y);
                SDL_SetWindowSize(window, screen.w, screen.h);
            }
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // The fullscreen flag is dropped before the size and place are set, since those calls
            // are meant for a window that is not fullscreen.
            SDL_SetWindowFullscreen(window, 0);
            if (bareFullscreen_) {
                if (windowedWidth_ > 0) SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);
                SDL_SetWindowPosition(window, windowedX_, windowedY_);
            }
        }
        return;
    }
    // Without a window the offscreen picture plays the part: a 768x1024 run goes to 1920x1080, and
    // the next toggle brings it back to the 768x1024 noted here.
    if (fullscreen_) {
        windowedWidth_ = pixelWidth_;
        windowedHeight_ = pixelHeight_;
        resizeWindow(kHeadlessScreenWidth, kHeadlessScreenHeight);
    } else {
        resizeWindow(windowedWidth_, windowedHeight_);
    }
}

// In a window this just asks SDL, and the change arrives later as an event in pumpEvents().
// Headless there are no events, so handleResize() is called directly.
void DesktopHost::resizeWindow(int width, int height) {
    if (window_) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
        return;
    }
    // Headless: the offscreen picture standing for the window takes the new size.
    if (width == pixelWidth_ && height == pixelHeight_) return;
    // The new picture is made before the old one is let go, so a failure leaves the run going at
    // its old size.
    stage::RenderTexture* picture = stage::RenderTexture::create(width, height);
    if (!picture) {
        stage::log(stage::kLogWarn, kTag, "cannot make a %dx%d surface", width, height);
        return;
    }
    picture->retain();
    STAGE_SAFE_RELEASE_NULL(offscreen_);
    offscreen_ = picture;
    // The new size is not stored here, because handleResize() would then find nothing changed and
    // return at once.
    handleResize(width, height);
}

void DesktopHost::handleResize(int width, int height) {
    // Takes a size in pixels. Empty sizes, as a minimised window may report, and repeated ones are
    // dropped, which spares making the frame picture again for nothing.
    if (width <= 0 || height <= 0 || (width == pixelWidth_ && height == pixelHeight_)) return;
    pixelWidth_ = width;
    pixelHeight_ = height;
    if (!compositor_->resize(width, height)) {
        stage::log(stage::kLogWarn, kTag, "cannot make a game frame for a %dx%d window", width, height);
        return;
    }
    const FrameLayout& layout = compositor_->getLayout();
    if (stage::GLView* view = stage::Director::getInstance()->getOpenGLView()) {
        view->setFrameSize(
            stage::Size(static_cast<float>(layout.frameWidth), static_cast<float>(layout.frameHeight)));
    }
    std::printf("host: window %dx%d, game frame %dx%d at %d,%d\n", width, height, layout.frameWidth,
                layout.frameHeight, layout.frameX, layout.frameY);
    std::fflush(stdout);
}

void DesktopHost::sendTouches(const std::vector<TouchRecord>& records) {
    for (const TouchRecord& r : records) sendWindowTouch(r.phase, r.id, r.x, r.y);
}

// Lets a touch into the game if it began inside the game's frame. One that starts on the border is
// ignored even if it slides inward, but one that began inside is followed to its end, wherever
// that is, so the game is not left with a finger down.
void DesktopHost::sendWindowTouch(TouchRecord::Phase phase, int id, float x, float y) {
    float fx = 0, fy = 0;
    const bool inside = compositor_->getLayout().windowToFrame(x, y, fx, fy);
    if (phase == TouchRecord::Phase::kBegan) {
        if (!inside) return;
        windowTouches_.insert(id);
    } else if (windowTouches_.count(id) == 0) {
        return;
    }
    if (phase == TouchRecord::Phase::kEnded || phase == TouchRecord::Phase::kCancelled)
        windowTouches_.erase(id);
    sendTouch(phase, id, fx, fy);
}

// Takes frame pixels, not window pixels. Scripted touches come here directly and so skip the
// border test of sendWindowTouch().
void DesktopHost::sendTouch(TouchRecord::Phase phase, int id, float x, float y) {
    if (phase == TouchRecord::Phase::kBegan) {
        gameTouches_.insert(id);
    } else if (phase == TouchRecord::Phase::kEnded || phase == TouchRecord::Phase::kCancelled) {
        gameTouches_.erase(id);
        touchEnded_ = true;
    }
    const int ids[] = {id};
    const float xs[] = {x};
    const float ys[] = {y};
    switch (phase) {
        case TouchRecord::Phase::kBegan:
            VarnelleHost::touchesBegan(1, ids, xs, ys);
            break;
        case TouchRecord::Phase::kMoved:
            VarnelleHost::touchesMoved(1, ids, xs, ys);
            break;
        case TouchRecord::Phase::kEnded:
            VarnelleHost::touchesEnded(1, ids, xs, ys);
            break;
        case TouchRecord::Phase::kCancelled:
            VarnelleHost::touchesCancelled(1, ids, xs, ys);
            break;
    }
}

void DesktopHost::designToPixels(float x, float y, float& px, float& py) const {
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    if (!view) {
        px = x;
        // Design coordinates count upward from the bottom and pixels downward from the top.
        // Without a view to scale by, y is just flipped: in a picture 1024 high, 100 becomes 924.
        py = static_cast<float>(pixelHeight_) - y;
        return;
    }
    stage::Point pixels = view->convertToPixels(stage::Point(x, y));
    px = pixels.x;
    py = pixels.y;
}

bool DesktopHost::takeScreenshot(const std::string& name) {
    std::error_code error;
    std::filesystem::create_directories(options_.outputFolder, error);
    std::string path = options_.outputFolder + "/" + name + ".png";
    stage::RefPtr<stage::Image> image;
    if (offscreen_) {
        stage::Image* read = offscreen_->newImage(true);
        // newImage() hands over a reference that belongs to the caller, and the smart pointer
        // takes one of its own. The first is given back on the next line, or the picture would
        // never be freed.
        image = read;
        if (read) read->release();
    } else {
        // The renderer points at the game's frame between frames; read the window.
        const stage::ViewState game = renderer_->getViewState();
        stage::ViewState window = game;
        window.windowFramebuffer = 0;
        renderer_->setViewState(window);
        image = renderer_->newImageFromWindow(pixelWidth_, pixelHeight_);
        renderer_->setViewState(game);
    }
    if (!image) return false;
    // The pixels carry colours already multiplied by their alpha, while PNG stores them plain.
    // Half-transparent white goes from 128,128,128,128 to 255,255,255,128.
    image->unpremultiplyAlpha();
    bool saved = image->saveToFile(path, true);
    std::printf("host: screenshot %s %s\n", path.c_str(), saved ? "written" : "FAILED");
    std::fflush(stdout);
    return saved;
}

bool DesktopHost::loseContext() {
    // Every GL name of the old context dies with it; the new one starts empty.
    if (options_.headless) {
        headlessContext_->destroy();
        if (!headlessContext_->create()) {
            std::fprintf(stderr, "varnelle: the GL context could not be made again\n");
            return false;
        }
    } else {
        // The cache is told before the context goes and again once the new one exists, so that it
        // does not count on a context in between.
        stage::GLStateCache::getInstance()->setContextAvailable(false);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
        glContext_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
        if (!glContext_) {
            std::fprintf(stderr, "varnelle: the GL context could not be made again: %s\n", SDL_GetError());
            return false;
        }
        stage::GLStateCache::getInstance()->setContextAvailable(true);
    }
    const FrameLayout& frame = compositor_->getLayout();
    // Called without a shutdown before it, unlike the restart step of a script, since it is the
    // context and not the game that is replaced.
    VarnelleHost::initialise(frame.frameWidth, frame.frameHeight);
    // The game draws into the compositor's frame picture, a render texture
    // rebuilt with a new framebuffer name (the window's offscreen picture
    // too, which the compositor reads as windowFramebuffer()).
    stage::ViewState view = renderer_->getViewState();
    // Has to come after initialise(), because the frame picture gets its new framebuffer name
    // there. The old name in the view state belongs to the deleted context.
    view.windowFramebuffer = compositor_->getGameFramebuffer();
    renderer_->setViewState(view);
    std::printf("host: GL context lost and made anew\n");
    std::fflush(stdout);
    return true;
}

// Returns the number of the chosen button: 0 for Yes or OK, 1 for No. It does not return before
// the box is closed.
int DesktopHost::showDialog(const std::string& title, const std::string& message, bool yesNo) {
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "No"},
    };
    SDL_MessageBoxButtonData okButton[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"}};
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = static_cast<SDL_Window*>(window_);
    box.title = title.empty() ? "Varnelle" : title.c_str();
    // SDL's box on X11 does not wrap: a long line runs off the screen.
    const std::string wrapped = wrapDialogText(message, kDialogLineLength);
    // The box holds plain pointers into this text and the title, so both strings have to live
    // until SDL_ShowMessageBox() returns.
    box.message = wrapped.c_str();
    box.numbuttons = yesNo ? 2 : 1;
    box.buttons = yesNo ? yesNoButtons : okButton;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // SDL's own box on X11 needs the X core fonts (xfonts-base); without
        // them nobody can answer, and a question is answered no.
        stage::log(stage::kLogWarn, kTag, "no message box could be shown (%s); \"%s\" is answered %s",
                   SDL_GetError(), message.c_str(), yesNo ? "no" : "OK");
        return yesNo ? 1 : 0;
    }
    // SDL reports -1 when the box was closed without a button. A question then counts as answered
    // no, and a plain message as OK.
    return pressed < 0 ? (yesNo ? 1 : 0) : pressed;
}

}  // namespace varnelle::desktop
