// The desktop program's command line. Parsing never exits the process: a bad
// argument comes back as an error text for main() to print with the usage.
#pragma once

#include <string>

namespace varnelle::desktop {

enum class DialogAnswer { kAsk, kYes, kNo, kFirstButton };

struct HostOptions {
    bool headless = false;
    int width = 768;
    int height = 1024;
    /// The size came from --size (otherwise a window takes the size it had last time).
    bool sizeGiven = false;
    /// Fullscreen for a shop or a classroom: no quit key, no window close,
    /// and links, mail and sharing answered "not available".
    bool kiosk = false;
    std::string scriptPath;
    std::string outputFolder = ".";
    /// How yes/no and message dialogs are answered; headless runs never ask.
    DialogAnswer answer = DialogAnswer::kAsk;
    /// The picture the camera screen composes the photo frame over.
    std::string photoPath;
    /// Extra asset root searched before the built-in ones.
    std::string assetRoot;
    /// A demo to run instead of the game ("canvas", "widgets", "hand"), or empty.
    std::string demo;
    /// Links and mail wait for a grown-up to pass the parental gate.
    bool parentalGate = true;
    /// Headless: frames are drawn only for the script's screenshots (a
    /// cheaper run of the same game time, for the golden play-throughs).
    bool drawScreenshotsOnly = false;
    /// Headless: the scene is drawn in one frame of this many (and for the
    /// script's screenshots); the others run timers, actions, touches and
    /// painting without drawing. A soak plays many more events that way.
    int drawEvery = 1;
    /// Headless runs without a script stop after this many frames.
    int frames = 300;
    /// The soak: a seeded random player (--monkey SEED) for this many events
    /// (--events N); implies --headless.
    bool monkey = false;
    unsigned long long monkeySeed = 0;
    int monkeyEvents = 1000;
    bool showHelp = false;
};

struct HostOptionsResult {
    HostOptions options;
    std::string error;
};

HostOptionsResult parseHostOptions(int argc, const char* const argv[]);
const char* hostUsage();

}  // namespace varnelle::desktop
