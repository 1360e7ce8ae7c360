// Recorded input for demos and tests: a text file of one command per line,
// read into a list the desktop host replays frame by frame. The format is in
// README.md beside this file. Parsing never throws: a bad line is reported
// with its number and the whole script is refused, so a typo cannot replay
// half a script silently.
#pragma once

#include <string>
#include <vector>

namespace varnelle::desktop {

struct ScriptCommand {
    enum class Kind {
        kTap,         // x y: press and release at one place
        kDrag,        // x1 y1 x2 y2 [ms]: press, move in steps, release
        kPinch,       // x y from to: two fingers about (x, y), distance from -> to
        kWaitFrames,  // n
        kWaitMillis,  // n
        kKey,         // back | menu | fullscreen (the F11 key)
        kBackground,
        kForeground,
        kAnswer,       // yes | no | first-button: how dialogs are answered from now on
        kScreenshot,   // name: writes <out>/<name>.png
        kLoseContext,  // the GL context is lost and made anew, as a phone does
        kRestart,      // the player leaves the game and opens it again
        kResize,       // w h: the window (headless: the surface) takes that many pixels
        kExit,
    };
    Kind kind = Kind::kExit;
    /// True when coordinates are frame pixels from the top-left (the "px"
    /// forms); otherwise they are design points, origin bottom-left.
    bool pixels = false;
    float values[4] = {0, 0, 0, 0};
    /// Duration of a drag or a millisecond wait.
    int milliseconds = 0;
    /// Frames of a frame wait.
    int frames = 0;
    std::string text;
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    /// Empty on success; otherwise "line N: what is wrong".
    std::string error;
};

/// Parses script text. '#' starts a comment; blank lines are skipped.
ScriptParseResult parseInputScript(const std::string& text);
/// Reads and parses a script file; a missing file is an error.
ScriptParseResult loadInputScript(const std::string& path);

}  // namespace varnelle::desktop
