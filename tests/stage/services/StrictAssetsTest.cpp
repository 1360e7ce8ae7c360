// Strict assets: a content file that is missing, refused or corrupt is a
// failure (counted, handed to the fault handler, and without one the end of
// the process), while probes for what may be absent, user files, text read
// from memory, and the same faults outside strict mode stay a log line.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using test::TempFolder;
using test::writeRawFile;

class StrictAssetsTest : public testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        files()->setSearchPaths({pack.path()});
        Image picture;
        ASSERT_TRUE(picture.initWithSize(4, 4));
        ASSERT_TRUE(picture.saveToFile(pack / "good.png"));
        writeRawFile(pack / "junk.png", "\x89PNG but nothing after it");
        writeRawFile(pack / "good.plist", "<plist><dict><key>a</key><integer>1</integer></dict></plist>");
        writeRawFile(pack / "cut.plist", "<plist><dict><key>a</key><integer>1</inte");
        writeRawFile(pack / "list.plist", "<plist><array><integer>1</integer></array></plist>");
        files()->setStrictAssets(true);
        files()->setAssetFaultHandler([this](const std::string& path, const std::string& what) {
            std::lock_guard<std::mutex> lock(mutex);
            faults.push_back(path + " " + what);
        });
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    FileUtils* files() { return FileUtils::getInstance(); }
    std::vector<std::string> takeFaults() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(faults, {});
    }

    TempFolder pack;
    TempFolder user;
    std::mutex mutex;
    std::vector<std::string> faults;
};

TEST_F(StrictAssetsTest, EachMissingRefusedOrCorruptAssetIsAFault) {
    const struct {
        const char* name;
        std::function<void()> read;
        std::string fault;
    } cases[] = {
        {"missing picture", [] { Image().initWithImageFile("gone.png"); }, "gone.png is missing"},
        {"path leaving the pack", [this] { files()->getFileData("../secret.txt"); }, "is refused"},
        {"picture that does not decode", [] { Image().initWithImageFile("junk.png"); },
         "junk.png is not a picture that can be decoded"},
        {"cut property list", [this] { PropertyList::dictionaryFromFile(pack / "cut.plist"); },
         "cut.plist is not a readable property list"},
        {"property list of the wrong kind", [] { PropertyList::dictionaryFromFile("list.plist"); },
         "list.plist holds no dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.read();
        const std::vector<std::string> seen = takeFaults();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].find(c.fault), std::string::npos) << seen[0];
    }
    EXPECT_EQ(files()->getAssetFaultCount(), 5);
}

TEST_F(StrictAssetsTest, ProbesUserFilesAndGoodAssetsAreNoFault) {
    test::LogCapture log;
    EXPECT_FALSE(files()->isFileExist("gone.png"));  // a probe for what may be absent
    EXPECT_TRUE(Image().initWithImageFile("good.png"));
    EXPECT_EQ(PropertyList::dictionaryFromFile("good.plist").size(), 1u);
    // The player's files are not assets: a missing or corrupt one is the caller's to handle.
    writeRawFile(user / "settings.plist", "<plist><dict>");
    EXPECT_TRUE(files()->getFileData(user / "gone.bin").isNull());
    EXPECT_TRUE(PropertyList::dictionaryFromFile(user / "settings.plist").empty());
    EXPECT_TRUE(PropertyList::dictionaryFromMemory("<plist>", 7).empty());
    EXPECT_TRUE(takeFaults().empty());

    // Outside strict mode the same fault is the log line alone.
    files()->setStrictAssets(false);
    EXPECT_FALSE(Image().initWithImageFile("gone.png"));
    EXPECT_TRUE(takeFaults().empty());
    EXPECT_TRUE(log.contains("not found: gone.png"));
    EXPECT_EQ(files()->getAssetFaultCount(), 0);
}

TEST_F(StrictAssetsTest, TheEnvironmentSwitchesItOnAndAFaultWithoutAHandlerEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            test::ScopedEnv strict("VARNELLE_STRICT_ASSETS", "1");
            FileUtils::destroyInstance();
            files()->setSearchPaths({pack.path()});
            if (!files()->isStrictAssets()) return;
            Image().initWithImageFile("gone.png");
        },
        "strict assets: gone.png is missing");
    test::ScopedEnv off("VARNELLE_STRICT_ASSETS", "0");
    FileUtils::destroyInstance();
    EXPECT_FALSE(files()->isStrictAssets());
}

}  // namespace
}  // namespace stage
