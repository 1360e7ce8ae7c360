// A test hook for hosts that drive the library from outside the process's
// C++ code (the JVM bridge test): it replaces the clock with a manual one,
// the audio engine with a recording one and the writable folder with a
// folder the test names, initialises the library through VarnelleHost, steps
// frames, and records what reaches the library's side of the bridge (answers
// delivered to a handler, notifications posted). Not used by the game.
// Main thread only.
#pragma once

#include <string>

namespace VarnelleTestHook {

/// Installs the test clock, audio engine and writable folder, then VarnelleHost::initialise.
void begin(int widthPixels, int heightPixels, const std::string& writableFolder);
/// VarnelleHost::shutdown and the normal clock, audio engine and folder again.
void end();
/// Advances the clock by `millisPerFrame` and runs one frame, `frames` times.
void stepFrames(int frames, int millisPerFrame);

/// RVUtils::showMessageYesNo / showMessage with the hook's recorder as handler.
void showMessageYesNo(const std::string& message, int tag);
void showMessage(const std::string& message);
/// Answers delivered to the recorder so far, each "tag:value", joined by ";".
std::string deliveredAnswers();

/// Records the posts of one notification (replacing an earlier name); notifications() gives "name:payload"
/// joined by ";".
void observeNotification(const std::string& name);
std::string notifications();

/// Adds a 1 x 1 texture that only the cache holds; textureCount() counts the cache.
void addUnusedTexture(const std::string& key);
int textureCount();

/// The recorded audio calls, joined by ";".
std::string audioCalls();
/// Whether the running scene is still the first one (the splash).
bool isSplashRunning();

}  // namespace VarnelleTestHook
