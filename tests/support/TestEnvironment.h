// The clean process state every test fixture starts from. The base fixture
// TestEnvironment installs a manual clock and a recording audio engine,
// brings every engine singleton (settings, notifications, texture, sprite
// frame and font caches, file utilities, the shared random generator) and every state
// reset a library adds (the game's statics) back to a fresh process, and
// gives each test a folder of its own as the writable folder. All test
// folders live in the process's scratch folder, which is removed when the
// test process ends. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "stage/base/Clock.h"
#include "support/RecordingAudioEngine.h"

namespace stage::test {

/// Adds a reset of process-wide state the engine does not own; the added
/// resets run before the engine's own (what they hold may be engine
/// objects), in the order they were added.
void addStateReset(void (*reset)());

/// Runs every added reset, drains the autorelease pool, stops the texture
/// decoder, drops every engine singleton and seeds the shared random
/// generator with 0.
void resetProcessState();

/// A folder under the test output that belongs to this test process alone
/// (created on first use, removed with everything in it when the process
/// ends), for files a test writes and reads back.
std::string scratchFolder();

class TestEnvironment : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// This test's own folder (empty at the start; the FileUtils writable
    /// folder, without the trailing slash), inside scratchFolder().
    const std::string& testFolder() const { return testFolder_; }
    /// Makes tests/fixtures the only asset root.
    static void useTestFixtures();

    ManualClock clock_;
    RecordingAudioEngine audio;

private:
    std::string testFolder_;
};

}  // namespace stage::test
