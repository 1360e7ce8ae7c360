// The generated asset pack read through the engine's own loaders: every
// picture of the manifest decodes, every property list parses into a
// dictionary or array, every sound opens in the audio engine. A failure names
// the file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "stage/audio/SdlAudioEngine.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/base/Value.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

// The size is compared first because the unsigned subtraction would wrap for a text shorter than
// the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads the manifest afresh for each test into paths_, from which the tests pick their files by
// suffix.
class AssetPack : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
        std::ifstream manifest(std::string(VARNELLE_ASSET_DIR) + "/manifest.txt");
        // A fatal failure in SetUp keeps the test body from running, so a missing manifest is
        // reported once and not as a series of empty lists.
        ASSERT_TRUE(manifest) << "no manifest.txt in " << VARNELLE_ASSET_DIR;
        for (std::string line; std::getline(manifest, line);) {
            if (!line.empty()) paths_.push_back(line);
        }
        ASSERT_FALSE(paths_.empty());
    }
    void TearDown() override {
        // Autoreleased objects are let go while FileUtils still exists; destroying the instance
        // then drops the search path set for this test.
        AutoreleasePool::getInstance()->drain();
        FileUtils::destroyInstance();
    }
    std::vector<std::string> withSuffix(const std::string& suffix) const {
        std::vector<std::string> found;
        for (const std::string& path : paths_) {
            if (endsWith(path, suffix)) found.push_back(path);
        }
        return found;
    }
    std::vector<std::string> paths_;
};

TEST_F(AssetPack, EveryPictureDecodes) {
    std::vector<std::string> pictures = withSuffix(".png");
    for (const std::string& jpg : withSuffix(".jpg")) pictures.push_back(jpg);
    // The loop below passes when it has nothing to check, so a manifest cut short has to fail
    // here.
    ASSERT_GT(pictures.size(), 100u);
    for (const std::string& path : pictures) {
        RefPtr<Image> image(Image::create());
        EXPECT_TRUE(image->initWithImageFile(path)) << path;
        EXPECT_GT(image->getWidth(), 0) << path;
    }
}

TEST_F(AssetPack, EveryPropertyListReads) {
    std::vector<std::string> lists = withSuffix(".plist");
    ASSERT_FALSE(lists.empty());
    for (const std::string& path : lists) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(path);
        std::string text = FileUtils::getInstance()->getStringFromFile(full);
        // Declared inside the loop so that a list that fails to parse cannot be judged by the root
        // of the one before.
        Value root;
        EXPECT_TRUE(PropertyList::parse(text.data(), text.size(), root, path)) << path;
        bool container = root.getType() == Value::Type::kDictionary || root.getType() == Value::Type::kArray;
        EXPECT_TRUE(container) << path;
    }
}

// Opening a sound is judged by what the engine logs: a line written during the preload is the
// failure, and its message goes into the report.
TEST_F(AssetPack, EverySoundOpensInTheAudioEngine) {
    std::vector<std::string> sounds = withSuffix(".mp3");
    for (const std::string& wav : withSuffix(".wav")) sounds.push_back(wav);
    ASSERT_FALSE(sounds.empty());
    SdlAudioEngine audio;
    test::LogCapture log;
    for (const std::string& path : sounds) {
        // Emptied for each file, so one bad sound is not also blamed on those after it.
        log.clear();
        audio.preloadEffect(path);
        EXPECT_TRUE(log.lines().empty())
            << path << ": " << (log.lines().empty() ? "" : log.lines()[0].message);
    }
    audio.end();
}

}  // namespace
}  // namespace stage
