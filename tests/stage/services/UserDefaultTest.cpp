/*
 * Checks a key-value store that keeps changes in memory until flush() writes them to a
 * property-list file. The fixture points the writable path of FileUtils at a temporary folder,
 * where that file then lives. Destroying the UserDefault instance stands for the end of the
 * process: the next access creates a new one, which reads the file again. On that basis the tests
 * follow values across restarts, a write cut off before its rename, and files that cannot be read.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "stage/services/UserDefault.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using test::LogCapture;
using test::pathExists;
using test::readRawFile;
using test::TempFolder;
using test::writeRawFile;

class UserDefaultTest : public testing::Test {
protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        // Has to come before the first store() call, so that the new instance looks for its file
        // in the temporary folder.
        FileUtils::getInstance()->setWritablePathForTests(tmp.path());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Fetched anew on each call; a pointer kept across restart() would dangle.
    static UserDefault* store() { return UserDefault::getInstance(); }
    // Does not flush first, so changes made since the last flush are lost. FileUtils and its
    // settings stay as they are.
    static void restart() { UserDefault::destroyInstance(); }
    std::string storePath() const { return tmp / UserDefault::kFileName; }

    TempFolder tmp;
};

TEST_F(UserDefaultTest, MissingKeysReadTheirDefaults) {
    EXPECT_EQ(UserDefault::getFilePath(), storePath());
    EXPECT_TRUE(store()->getBoolForKey("_firstRun", true));
    // Gives false right after a read with the default true: a default is returned, not stored.
    EXPECT_FALSE(store()->getBoolForKey("_firstRun"));
    EXPECT_EQ(store()->getIntegerForKey("isBGMusicMute"), 0);
    EXPECT_EQ(store()->getIntegerForKey("isBGMusicMute", 7), 7);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("d", -2.25), -2.25);
    EXPECT_EQ(store()->getStringForKey("s", "fallback"), "fallback");
    EXPECT_TRUE(store()->flush());
    EXPECT_FALSE(pathExists(storePath())) << "nothing to write, nothing written";
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAFreshInstance) {
    store()->setBoolForKey("_firstRun2", false);
    store()->setIntegerForKey("isEffectMute", 1);
    store()->setFloatForKey("volume", 0.3f);
    store()->setDoubleForKey("precise", 0.1);
    store()->setStringForKey("hand_skin", "skin <2> & \xC3\xA9");
    store()->setStringForKey("blank", "");
    EXPECT_EQ(store()->getIntegerForKey("isEffectMute"), 1) << "visible in memory before the flush";
    ASSERT_TRUE(store()->flush());

    store()->setIntegerForKey("unflushed", 5);
    restart();
    // The default is the opposite of the stored value, so a lost key would show. The blank string
    // below is read with a non-empty default for the same reason.
    EXPECT_FALSE(store()->getBoolForKey("_firstRun2", true));
    EXPECT_EQ(store()->getIntegerForKey("isEffectMute"), 1);
    // Compared exactly, not with EXPECT_FLOAT_EQ: the text in the file must bring back the same
    // float.
    EXPECT_EQ(store()->getFloatForKey("volume"), 0.3f);
    EXPECT_EQ(store()->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(store()->getStringForKey("hand_skin"), "skin <2> & \xC3\xA9");
    EXPECT_EQ(store()->getStringForKey("blank", "default"), "");
    EXPECT_EQ(store()->getIntegerForKey("unflushed", -1), -1) << "a change never flushed is lost";

    // The store is a plain property-list dictionary.
    ValueMap onDisk = PropertyList::dictionaryFromFile(storePath());
    EXPECT_EQ(onDisk.at("_firstRun2"), Value(false));
    EXPECT_EQ(onDisk.at("isEffectMute"), Value(1));
    EXPECT_TRUE(test::temporariesOf(storePath()).empty());
}

TEST_F(UserDefaultTest, CrashBeforeTheRenameLeavesThePreviousFile) {
    store()->setIntegerForKey("level", 1);
    ASSERT_TRUE(store()->flush());
    const std::string before = readRawFile(storePath());

    store()->setIntegerForKey("level", 2);
    // Makes the flush stop after its temporary file is written and before that file replaces the
    // store.
    FileUtils::getInstance()->setSimulateCrashBeforeRenameForTests(true);
    LogCapture capture;
    EXPECT_FALSE(store()->flush());
    EXPECT_TRUE(capture.contains("flush"));
    EXPECT_EQ(readRawFile(storePath()), before);
    EXPECT_EQ(test::temporariesOf(storePath()).size(), 1u)
        << "the half-done write stays behind, as after a crash";

    // The process "dies" here; the next start reads the old value and ignores the leftover.
    restart();
    // FileUtils outlives restart(), so the switch would otherwise make the next flush fail as
    // well.
    FileUtils::getInstance()->setSimulateCrashBeforeRenameForTests(false);
    EXPECT_EQ(store()->getIntegerForKey("level"), 1);
    store()->setIntegerForKey("level", 3);
    ASSERT_TRUE(store()->flush());
    restart();
    EXPECT_EQ(store()->getIntegerForKey("level"), 3);
    EXPECT_EQ(test::temporariesOf(storePath()).size(), 1u) << "only the crashed write's file is left";
}

TEST_F(UserDefaultTest, CorruptStoreIsMovedAsideAndReadsAsDefaults) {
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02not a plist at all"},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>level</key><integer>4</inte"},
        {"array root", "<plist><array><integer>1</integer></array></plist>"},
        {"bad value", "<plist><dict><key>level</key><integer>four</integer></dict></plist>"},
        {"empty", ""},
    };
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        // Drops the instance of the previous case; without this store() would answer from memory
        // and never see the new content.
        restart();
        // With an earlier ".corrupt" file in place the next one would get a numbered name, and the
        // check below would read the wrong file.
        std::filesystem::remove(storePath() + ".corrupt");
        writeRawFile(storePath(), content);

        LogCapture capture;
        // The truncated case still shows a 4 for this key, so -1 proves that nothing is salvaged
        // from a broken file.
        EXPECT_EQ(store()->getIntegerForKey("level", -1), -1);
        EXPECT_TRUE(capture.contains("corrupt"));
        // The broken file is moved, not copied, which leaves the name free for the next flush.
        EXPECT_FALSE(pathExists(storePath()));
        EXPECT_EQ(readRawFile(storePath() + ".corrupt"), content) << "kept for inspection";

        store()->setIntegerForKey("level", 9);
        ASSERT_TRUE(store()->flush());
        restart();
        EXPECT_EQ(store()->getIntegerForKey("level"), 9);
    }
}

TEST_F(UserDefaultTest, EveryCorruptStoreIsKeptBesideTheEarlierOnes) {
    const std::string contents[] = {"first broken", "second broken", "third broken"};
    for (const std::string& content : contents) {
        restart();
        // Overwrites the valid file flushed in the previous round, so each round begins with a
        // broken store.
        writeRawFile(storePath(), content);
        EXPECT_EQ(store()->getIntegerForKey("level", -1), -1);
        store()->setIntegerForKey("level", 1);
        ASSERT_TRUE(store()->flush());
    }
    // The first broken file takes the plain suffix and later ones count up from 2, so none
    // replaces another.
    EXPECT_EQ(readRawFile(storePath() + ".corrupt"), contents[0]);
    EXPECT_EQ(readRawFile(storePath() + ".corrupt.2"), contents[1]);
    EXPECT_EQ(readRawFile(storePath() + ".corrupt.3"), contents[2]);
}

}  // namespace
}  // namespace stage
