// Fault injection behind the file utilities: every file operation of a
// settings flush and of a picture save is made to fail in turn, once and for
// good (a full disk), and the process is killed before each of them in a
// child; the file on disk must always be the previous one or the new one,
// whole, and no temporary file may stay behind after a reported failure.
// Loads with a failing operation must give a clean empty result.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "stage/services/UserDefault.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using test::readRawFile;
using test::TempFolder;
using test::writeRawFile;
using FaultPlan = FileUtils::FaultPlan;

class FileFaultTest : public testing::Test {
protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        files()->setWritablePathForTests(tmp.path());
    }
    void TearDown() override {
        files()->setFaultPlanForTests({});
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    static FileUtils* files() { return FileUtils::getInstance(); }

    /// The names in the folder other than `keep`.
    std::vector<std::string> strayFiles(const std::string& keep) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
            const std::string name = entry.path().filename().string();
            if (name != keep) names.push_back(name);
        }
        return names;
    }

    /// The old settings file, then a store holding one new value not flushed.
    void prepareSettings(const std::string& oldFile) {
        writeRawFile(tmp / UserDefault::kFileName, oldFile);
        UserDefault::destroyInstance();
        UserDefault::getInstance()->setStringForKey("colour", "new pink");
    }

    /// Runs `save` in a child that is killed just before its operation `n`;
    /// true when the kill happened (the save had that many operations).
    template <typename Save>
    static bool killedAt(int n, Save save) {
        pid_t child = fork();
        if (child == 0) {
            files()->setFaultPlanForTests({n, false, EIO, true});
            save();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }

    TempFolder tmp;
};

std::string settingsFile(const std::string& colour) {
    ValueMap map{{"colour", Value(colour)}, {"level", Value(3)}};
    return PropertyList::toXml(Value(map));
}

TEST_F(FileFaultTest, EveryFailingStepOfASettingsFlushLeavesTheOldFileWhole) {
    const std::string oldFile = settingsFile("old blue");
    const std::string newFile = settingsFile("new pink");
    int steps = 0;
    for (bool forGood : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "operation " << n << (forGood ? " and all after" : " once"));
            prepareSettings(oldFile);
            test::LogCapture logs;
            files()->setFaultPlanForTests({n, forGood, ENOSPC});
            const bool flushed = UserDefault::getInstance()->flush();
            const bool injected = files()->hasInjectedFaultForTests();
            files()->setFaultPlanForTests({});
            if (!injected) {
                EXPECT_TRUE(flushed);
                EXPECT_EQ(readRawFile(tmp / UserDefault::kFileName), newFile);
                steps = std::max(steps, n - 1);
                break;
            }
            const std::string onDisk = readRawFile(tmp / UserDefault::kFileName);
            if (flushed) {
                // Only the folder's sync may fail after the rename; the data is in place.
                EXPECT_EQ(onDisk, newFile);
            } else {
                EXPECT_EQ(onDisk, oldFile);
                EXPECT_TRUE(logs.contains("changes stay in memory"));
                // And the change is still there to flush once the disk has room.
                EXPECT_TRUE(UserDefault::getInstance()->flush());
                EXPECT_EQ(readRawFile(tmp / UserDefault::kFileName), newFile);
            }
            EXPECT_TRUE(strayFiles(UserDefault::kFileName).empty());
        }
    }
    EXPECT_GE(steps, 4);  // open, write, sync, close, rename (and the folder's sync)
}

TEST_F(FileFaultTest, AKillBeforeAnyStepOfASettingsFlushLeavesTheOldOrTheNewFile) {
    const std::string oldFile = settingsFile("old blue");
    const std::string newFile = settingsFile("new pink");
    int n = 1;
    for (; n < 50; ++n) {
        SCOPED_TRACE(testing::Message() << "killed before operation " << n);
        prepareSettings(oldFile);
        const bool killed = killedAt(n, [] { UserDefault::getInstance()->flush(); });
        const std::string onDisk = readRawFile(tmp / UserDefault::kFileName);
        EXPECT_TRUE(onDisk == oldFile || onDisk == newFile) << onDisk;
        if (!killed) {
            EXPECT_EQ(onDisk, newFile);
            break;
        }
        // A later flush writes the change; a killed flush may leave its own
        // temporary file behind (nothing reads it), and nothing else.
        UserDefault::getInstance()->flush();
        EXPECT_EQ(readRawFile(tmp / UserDefault::kFileName), newFile);
        EXPECT_EQ(strayFiles(UserDefault::kFileName).size(),
                  test::temporariesOf(tmp / UserDefault::kFileName).size());
        for (const std::string& leftover : test::temporariesOf(tmp / UserDefault::kFileName))
            std::filesystem::remove(leftover);
    }
    EXPECT_GE(n, 5);
}

Image* picture(uint8_t shade) {
    auto* image = new Image();
    image->initWithSize(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            image->setPixel(x, y, Color4B(shade, static_cast<uint8_t>(x * 8), 90, 255));
    }
    return image;
}

TEST_F(FileFaultTest, PictureSavesKeepThePreviousPictureThroughFailuresAndKills) {
    const std::string path = tmp / "screenshot.png";
    Image* oldPicture = picture(10);
    Image* newPicture = picture(250);
    ASSERT_TRUE(oldPicture->saveToFile(path));
    const std::string oldBytes = readRawFile(path);
    ASSERT_TRUE(newPicture->saveToFile(tmp / "reference.png"));
    const std::string newBytes = readRawFile(tmp / "reference.png");
    std::filesystem::remove(tmp / "reference.png");

    for (bool forGood : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "operation " << n << (forGood ? " and all after" : " once"));
            writeRawFile(path, oldBytes);
            files()->setFaultPlanForTests({n, forGood, ENOSPC});
            const bool saved = newPicture->saveToFile(path);
            const bool injected = files()->hasInjectedFaultForTests();
            files()->setFaultPlanForTests({});
            EXPECT_EQ(readRawFile(path), saved ? newBytes : oldBytes);
            EXPECT_TRUE(strayFiles("screenshot.png").empty());
            if (!injected) break;
        }
    }
    for (int n = 1; n < 50; ++n) {
        SCOPED_TRACE(testing::Message() << "killed before operation " << n);
        writeRawFile(path, oldBytes);
        const bool killed = killedAt(n, [&] { newPicture->saveToFile(path); });
        const std::string onDisk = readRawFile(path);
        EXPECT_TRUE(onDisk == oldBytes || onDisk == newBytes);
        if (!killed) break;
    }
    oldPicture->release();
    newPicture->release();
}

TEST_F(FileFaultTest, LoadsWithAFailingOperationGiveCleanEmptyResults) {
    writeRawFile(tmp / "assets/list.plist", settingsFile("x"));
    Image* source = picture(99);
    ASSERT_TRUE(source->saveToFile(tmp / "assets/p.png"));
    source->release();
    files()->setSearchPaths({tmp / "assets"});
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        for (bool forGood : {false, true}) {
            test::LogCapture logs;
            files()->setFaultPlanForTests({n, forGood, EIO});
            const bool dictionaryRead = !PropertyList::dictionaryFromFile("list.plist").empty();
            files()->setFaultPlanForTests({n, forGood, EIO});
            Image image;
            const bool pictureRead = image.initWithImageFile("p.png");
            const bool injected = files()->hasInjectedFaultForTests();
            files()->setFaultPlanForTests({});
            // A read is open, read, read to the end: a fault in any gives nothing, with a line.
            if (n <= 2 || forGood) {
                EXPECT_FALSE(dictionaryRead);
                EXPECT_FALSE(pictureRead);
                EXPECT_TRUE(image.isEmpty());
                EXPECT_TRUE(injected);
                EXPECT_TRUE(logs.contains("cannot"));
            }
        }
    }
}

TEST_F(FileFaultTest, ASettingsFileTheDiskCannotReadIsKeptNotMovedAside) {
    writeRawFile(tmp / UserDefault::kFileName, settingsFile("kept"));
    // Once: the second try reads it.
    files()->setFaultPlanForTests({1, false, EIO});
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("colour", ""), "kept");
    UserDefault::destroyInstance();
    // For good: defaults, and the file stays where it was.
    test::LogCapture logs;
    files()->setFaultPlanForTests({1, true, EIO});
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("colour", "default"), "default");
    files()->setFaultPlanForTests({});
    EXPECT_TRUE(logs.contains("cannot be read"));
    EXPECT_EQ(readRawFile(tmp / UserDefault::kFileName), settingsFile("kept"));
    EXPECT_TRUE(strayFiles(UserDefault::kFileName).empty());
}

}  // namespace
}  // namespace stage
