#include "support/TestEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "stage/audio/AudioEngine.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Random.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/NotificationCenter.h"
#include "stage/services/UserDefault.h"
#include "stage/text/BMFontConfiguration.h"
#include "support/GoldenImage.h"

namespace stage::test {

namespace {

std::vector<void (*)()>& addedResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

std::string& scratchRoot() {
    static std::string root;
    return root;
}

void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchRoot(), ignored);
}

}  // namespace

void addStateReset(void (*reset)()) { addedResets().push_back(reset); }

void resetProcessState() {
    // The added state may hold engine objects: it goes first.
    for (void (*reset)() : addedResets()) reset();
    AutoreleasePool::getInstance()->drain();
    // The decoder thread reads files: it stops before the file utilities go.
    TextureCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    BMFontConfiguration::purgeCache();
    NotificationCenter::destroyInstance();
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
    Random48::shared().setSeed(0);
}

std::string scratchFolder() {
    // ctest runs every test case in a process of its own, several at once:
    // each process writes its files into a folder of its own.
    std::string& root = scratchRoot();
    if (root.empty()) {
        root = testOutputDir() + "/scratch-" + std::to_string(::getpid());
        std::atexit(removeScratchFolder);
    }
    std::error_code error;
    std::filesystem::create_directories(root, error);
    return root;
}

void TestEnvironment::SetUp() {
    resetProcessState();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';  // parameterised suites and cases
    }
    testFolder_ = scratchFolder() + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(testFolder_, ignored);
    std::filesystem::create_directories(testFolder_, ignored);
    FileUtils::getInstance()->setWritablePathForTests(testFolder_ + "/");
    FileUtils::getInstance()->setCachePathForTests(testFolder_ + "/cache/");
    Clock::install(&clock_);
    AudioEngine::install(&audio);
}

void TestEnvironment::useTestFixtures() {
    FileUtils::getInstance()->setSearchPaths({VARNELLE_TEST_DATA_DIR "/fixtures"});
}

void TestEnvironment::TearDown() {
    resetProcessState();
    AudioEngine::install(nullptr);
    Clock::install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(testFolder_, ignored);
}

}  // namespace stage::test
