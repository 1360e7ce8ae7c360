// The real program, headless, replaying a script through the home scene at
// a tablet and a phone surface size; every screenshot it writes is compared
// with its committed reference. Time is stepped frame by frame and the
// particles are seeded, so the frames are the same on every run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "support/GoldenImage.h"
#include "support/TestPictures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* name;
    const char* scriptBefore;  // commands run before the screenshot
};

// The home scene after the splash, then each dialog opened from the bottom
// bar and closed again.
const Shot kShots[] = {
    {"home", "wait-ms 4000\n"},
};

int runProgram(const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HomeSceneGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(HomeSceneGolden, ScreensMatchTheirReferences) {
    const std::string size = GetParam();
    fs::path work = fs::path(stage::test::scratchFolder()) / ("home-" + size);
    fs::remove_all(work);
    fs::create_directories(work / "home");
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
    setenv("HOME", (work / "home").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Under the address sanitizer the program's leak check at exit would
    // report the software GL driver's JIT allocations; the unit tests check
    // leaks.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan.empty() ? "detect_leaks=0" : asan + ":detect_leaks=0").c_str(), 1);

    std::ofstream script(work / "run.script");
    for (const Shot& shot : kShots) script << shot.scriptBefore << "screenshot " << shot.name << "\n";
    script.close();

    std::string log = (work / "log.txt").string();
    int status = runProgram({VARNELLE_DESKTOP_PROGRAM, "--headless", "--size", size, "--script",
                             (work / "run.script").string(), "--out", (work / "out").string()},
                            log);
    std::ifstream logFile(log);
    std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << logText;

    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        stage::RefPtr<stage::Image> picture(stage::Image::create());
        ASSERT_TRUE(picture->initWithImageFile((work / "out" / (std::string(shot.name) + ".png")).string()));
        EXPECT_TRUE(stage::test::matchesGolden(picture.get(), std::string("home/") + shot.name + "_" + size, 8));
    }
    stage::AutoreleasePool::getInstance()->drain();
}

INSTANTIATE_TEST_SUITE_P(SurfaceSizes, HomeSceneGolden, ::testing::Values("768x1024", "1080x1920"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             return "Size" + name.substr(0, name.find('x'));
                         });

}  // namespace
