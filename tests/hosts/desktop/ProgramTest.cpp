// The real desktop program, headless, as a family meets it: stopped by
// SIGTERM or SIGINT it ends cleanly with its settings saved, and a second
// copy started on the same data folder says the game is already running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "HostProgram.h"
#include "stage/base/Value.h"
#include "stage/services/PropertyList.h"
#include "support/TestEnvironment.h"

extern char** environ;

#ifdef VARNELLE_DESKTOP_PROGRAM

namespace {

namespace fs = std::filesystem;

/// The program, started with its output in a pipe.
struct Running {
    pid_t pid = -1;
    int output = -1;
};

Running start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    Running running;
    if (posix_spawn(&running.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) running.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    running.output = pipeFds[0];
    return running;
}

/// Reads the output until `marker` shows (true) or the program's output ends (false).
bool readUntil(const Running& running, const std::string& marker, std::string& seen) {
    char buffer[4096];
    while (seen.find(marker) == std::string::npos) {
        ssize_t n = ::read(running.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

/// The exit status once the program has ended, or -1 when it has not within
/// `seconds` (it is killed then): a process outside the test's clock.
int waitForExit(const Running& running, int seconds, std::string& seen) {
    const time_t deadline = std::time(nullptr) + seconds;
    int status = 0;
    while (::waitpid(running.pid, &status, WNOHANG) == 0) {
        if (std::time(nullptr) > deadline) {
            ::kill(running.pid, SIGKILL);
            ::waitpid(running.pid, &status, 0);
            return -1;
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    readUntil(running, std::string(1, '\0'), seen);  // the rest of the output
    ::close(running.output);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Program : public testing::Test {
protected:
    void SetUp() override {
        work = fs::path(stage::test::scratchFolder()) /
               ("program-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(work);
        fs::create_directories(work);
        setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
        setenv("HOME", (work / "home").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { fs::remove_all(work); }

    fs::path work;
};

TEST_F(Program, StopsCleanlyOnSigtermAndSigintAndASecondCopySaysItIsRunning) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Running first = start({VARNELLE_DESKTOP_PROGRAM, "--headless", "--frames", "1000000"});
        ASSERT_GT(first.pid, 0);
        std::string firstOutput;
        ASSERT_TRUE(readUntil(first, "host action 14 ", firstOutput)) << firstOutput;

        Running second = start({VARNELLE_DESKTOP_PROGRAM, "--headless", "--frames", "5"});
        std::string secondOutput;
        EXPECT_EQ(waitForExit(second, 60, secondOutput), 1);
        EXPECT_NE(secondOutput.find("the game is already running"), std::string::npos) << secondOutput;

        ASSERT_EQ(::kill(first.pid, signal), 0);
        EXPECT_EQ(waitForExit(first, 60, firstOutput), 0) << firstOutput;
        EXPECT_NE(firstOutput.find("stopping on signal"), std::string::npos) << firstOutput;
        // The settings written at start are on disk and read back.
        stage::ValueMap settings =
            stage::PropertyList::dictionaryFromFile((work / "data/varnelle/UserDefault.plist").string());
        EXPECT_NE(settings.find("_firstRun2"), nullptr);
    }
}

}  // namespace

#endif
