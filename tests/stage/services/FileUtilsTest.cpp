/*
 * Exercises path lookup, reading, listing, writing and removal through the FileUtils singleton
 * against real files in a temporary folder. A typical test lays out files, sets the search roots,
 * then compares the answers, the bytes on disk and the captured log lines. Relative names are
 * resolved against the roots in order, while writes and folder creation take absolute paths and
 * refuse relative ones. Search roots, the writable path override and the simulated crash switch
 * are state of the shared instance, so the fixture destroys it around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using test::LogCapture;
using test::readRawFile;
using test::TempFolder;
using test::writeRawFile;

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Asks for the instance on each call instead of keeping a pointer, which would dangle once
    // destroyInstance has run.
    FileUtils* files() { return FileUtils::getInstance(); }

    TempFolder tmp;
};

TEST_F(FileUtilsTest, RelativePathsThatLeaveTheirRootAreRefused) {
    writeRawFile(tmp / "root/a/b.png", "inside");
    writeRawFile(tmp / "root/b", "inside");
    writeRawFile(tmp / "x", "outside the root");
    files()->setSearchPaths({tmp / "root"});

    // A path is judged at each step, not by where it ends. "a/b/../../b" goes two down and two up,
    // never above the root, and becomes "b". "a/./../../root/b" is refused although it would come
    // back into the root, because it passes above it on the way.
    struct Case {
        const char* path;
        bool allowed;
        // Compared only for allowed paths; the empty strings in the refused rows are fillers.
        const char* normalized;
    } cases[] = {
        {"a/b.png", true, "a/b.png"},
        {"./a//b.png", true, "a/b.png"},
        {"a/../b", true, "b"},
        {"a/b/../../b", true, "b"},
        {"a/..", true, ""},
        {"../x", false, ""},
        {"a/../../x", false, ""},
        {"..", false, ""},
        {"a/./../../root/b", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with a marker so that "a/..", whose proper result is an empty string, proves the
        // output was really written.
        std::string normalized = "unchanged";
        EXPECT_EQ(FileUtils::normalizeRelativePath(c.path, normalized), c.allowed);
        if (c.allowed) {
            EXPECT_EQ(normalized, c.normalized);
        }

        LogCapture capture;
        std::string full = files()->fullPathForFilename(c.path);
        if (c.allowed) {
            EXPECT_FALSE(capture.contains("refused"));
        } else {
            // The target exists outside the root, so only the rule keeps it out.
            EXPECT_EQ(full, "");
            // The existence check and the read must keep to the same rule as the path lookup, or a
            // caller could go round it by skipping fullPathForFilename.
            EXPECT_FALSE(files()->isFileExist(c.path));
            EXPECT_EQ(files()->getFileData(c.path).isNull(), true);
            // An ASSERT, because front() on an empty list is undefined.
            ASSERT_FALSE(capture.lines().empty());
            EXPECT_EQ(capture.lines().front().priority, kLogWarn);
            EXPECT_NE(capture.lines().front().message.find(std::string("refused ") + c.path),
                      std::string::npos);
        }
    }
}

TEST_F(FileUtilsTest, ResolvesAcrossRootsInOrder) {
    writeRawFile(tmp / "one/shared.png", "one");
    writeRawFile(tmp / "one/only-one.png", "1");
    writeRawFile(tmp / "two/shared.png", "two");
    writeRawFile(tmp / "two/sub/only-two.png", "2");
    // One root is given without a trailing slash and one with it; both must be stored with exactly
    // one, since file names are appended to them.
    files()->setSearchPaths({tmp / "one", tmp / "two/"});
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{tmp / "one/", tmp / "two/"}));

    EXPECT_EQ(files()->fullPathForFilename("shared.png"), tmp / "one/shared.png");
    EXPECT_EQ(files()->fullPathForFilename("only-one.png"), tmp / "one/only-one.png");
    EXPECT_EQ(files()->fullPathForFilename("sub/only-two.png"), tmp / "two/sub/only-two.png");
    // Lookup also resolves folders, so a non-empty full path does not mean that the name is a
    // file. The checks below tell the two kinds apart.
    EXPECT_EQ(files()->fullPathForFilename("sub"), tmp / "two/sub");
    EXPECT_TRUE(files()->isDirectoryExist("sub"));
    EXPECT_FALSE(files()->isFileExist("sub"));
    EXPECT_TRUE(files()->isFileExist("sub/only-two.png"));
    EXPECT_FALSE(files()->isDirectoryExist("sub/only-two.png"));

    // A folder of the same name in the first root does not hide the second root's file.
    std::filesystem::create_directories(tmp / "one/shadow.png");
    // "one/shadow.png" is a folder at this point, so a lookup that stopped at the first matching
    // name would have nothing to read.
    writeRawFile(tmp / "two/shadow.png", "file");
    EXPECT_EQ(files()->getStringFromFile("shadow.png"), "file");
    EXPECT_TRUE(files()->isFileExist("shadow.png"));

    // Absolute paths pass through whether or not they exist.
    EXPECT_EQ(files()->fullPathForFilename("/no/such/file"), "/no/such/file");
    EXPECT_TRUE(files()->isFileExist(tmp / "one/shared.png"));
    EXPECT_FALSE(files()->isFileExist("/no/such/file"));

    {
        LogCapture capture;
        EXPECT_EQ(files()->fullPathForFilename("missing.png"), "");
        ASSERT_TRUE(capture.contains("missing.png"));
        EXPECT_EQ(capture.lines().back().priority, kLogWarn) << "a missing content file is bad data";
    }

    // With true the root goes to the front, turning the order one, two into two, one. It is passed
    // without the slash and still has to match the stored "two/".
    files()->addSearchPath(tmp / "two", true);
    // The same name resolved to the first root earlier in this test, so an answer remembered from
    // before the change would fail here.
    EXPECT_EQ(files()->fullPathForFilename("shared.png"), tmp / "two/shared.png");
    EXPECT_EQ(files()->getSearchPaths().size(), 2u) << "a root added again moves instead of appearing twice";
    EXPECT_EQ(files()->getStringFromFile("shared.png"), "two");
}

TEST_F(FileUtilsTest, FileDataHoldsTheExactBytesAndATrailingZero) {
    // The length is given because the literal holds a zero byte; without it the string would be
    // just "a".
    const std::string bytes("a\0b\xff", 4);
    writeRawFile(tmp / "bytes.bin", bytes);
    writeRawFile(tmp / "empty.bin", "");
    files()->setSearchPaths({tmp.path()});

    Data data = files()->getFileData("bytes.bin");
    ASSERT_FALSE(data.isNull());
    ASSERT_EQ(data.getSize(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), 4), bytes);
    // Index 4 is one past the reported size: the closing zero is there for readers of text but is
    // not counted by getSize.
    EXPECT_EQ(data.getBytes()[4], 0);
    EXPECT_EQ(data.getText(), bytes);

    Data empty = files()->getFileData(tmp / "empty.bin");
    EXPECT_FALSE(empty.isNull()) << "an empty file is not a missing file";
    EXPECT_EQ(empty.getSize(), 0u);
    // An empty file still has a buffer, holding just the closing zero, so callers can tell it from
    // a missing file, whose bytes are null.
    ASSERT_NE(empty.getBytes(), nullptr);
    EXPECT_EQ(empty.getBytes()[0], 0);

    // Starts after the successful reads, so the single line counted below belongs to the missing
    // file. The folder read comes after the count and cannot add to it.
    LogCapture capture;
    Data missing = files()->getFileData("missing.bin");
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.getBytes(), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("missing.bin"));
    EXPECT_TRUE(files()->getFileData(tmp.path()).isNull()) << "a folder is not file data";
}

TEST_F(FileUtilsTest, WritableAndCacheFoldersFollowXdgAndAreCreated) {
    {
        // Both variables are scoped to this block, so the fallback cases below do not start from
        // these values.
        test::ScopedEnv data("XDG_DATA_HOME", tmp / "xdg-data");
        test::ScopedEnv cache("XDG_CACHE_HOME", tmp / "xdg-cache");
        EXPECT_EQ(files()->getWritablePath(), tmp / "xdg-data/varnelle/");
        EXPECT_EQ(files()->getCachePath(), tmp / "xdg-cache/varnelle/");
        // Nothing in the test made this folder; asking for the path above did.
        EXPECT_TRUE(files()->isDirectoryExist(tmp / "xdg-data/varnelle"));
        EXPECT_TRUE(files()->isDirectoryExist(tmp / "xdg-cache/varnelle"));
    }
    {
        // Unset or relative XDG values fall back to the home folder.
        test::ScopedEnv home("HOME", tmp / "home");
        test::ScopedEnv data("XDG_DATA_HOME", std::string("relative/data"));
        test::ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
        // The same instance answered with the XDG folders a moment ago, so the paths must follow
        // the environment at each call and not be kept from the first one.
        EXPECT_EQ(files()->getWritablePath(), tmp / "home/.local/share/varnelle/");
        EXPECT_EQ(files()->getCachePath(), tmp / "home/.cache/varnelle/");
        EXPECT_TRUE(files()->isDirectoryExist(tmp / "home/.local/share/varnelle"));
        EXPECT_TRUE(files()->isDirectoryExist(tmp / "home/.cache/varnelle"));

        files()->setWritablePathForTests(tmp / "override");
        EXPECT_EQ(files()->getWritablePath(), tmp / "override/");
        EXPECT_TRUE(files()->isDirectoryExist(tmp / "override"));
        // An empty string lifts the override, and the path is worked out from the environment
        // again.
        files()->setWritablePathForTests("");
        EXPECT_EQ(files()->getWritablePath(), tmp / "home/.local/share/varnelle/");
    }
}

TEST_F(FileUtilsTest, ListsFolderEntriesSortedWithTheirKind) {
    writeRawFile(tmp / "list/b.txt", "");
    writeRawFile(tmp / "list/a.png", "");
    writeRawFile(tmp / "list/.hidden", "");
    // Creates the folder "c" along the way. Its inner file must not show up in the listing, which
    // goes one level deep.
    writeRawFile(tmp / "list/c/inner.png", "");
    files()->setSearchPaths({tmp.path()});

    using Entry = FileUtils::DirectoryEntry;
    // Hidden files are listed too, and the dot sorts before the letters.
    const std::vector<Entry> expected{{".hidden", false}, {"a.png", false}, {"b.txt", false}, {"c", true}};
    EXPECT_EQ(files()->listDirectory("list"), expected);
    EXPECT_EQ(files()->listDirectory(tmp / "list"), expected);
    // A file, a missing folder and a refused path all give an empty list, so the result alone does
    // not tell them from an empty folder.
    EXPECT_TRUE(files()->listDirectory("list/a.png").empty());
    EXPECT_TRUE(files()->listDirectory("no-such-folder").empty());
    EXPECT_TRUE(files()->listDirectory("../").empty());
}

TEST_F(FileUtilsTest, WritesCreatesAndRemoves) {
    const std::string folder = tmp / "deep/er/folder";
    ASSERT_TRUE(files()->createDirectory(folder));
    EXPECT_TRUE(files()->createDirectory(folder)) << "an existing folder is fine";
    const std::string file = folder + "/f.bin";

    ASSERT_TRUE(files()->writeStringToFile("first", file));
    EXPECT_EQ(readRawFile(file), "first");
    ASSERT_TRUE(files()->writeStringToFile("second, longer", file, FileUtils::WriteMode::kCrashSafe));
    EXPECT_EQ(readRawFile(file), "second, longer");
    EXPECT_TRUE(test::temporariesOf(file).empty());
    EXPECT_FALSE(files()->createDirectory(file)) << "a file is in the way";

    // Makes a crash-safe write stop once its temporary file is complete but not yet renamed: the
    // call reports failure, the target keeps its old content and the new content stays in the
    // temporary file.
    files()->setSimulateCrashBeforeRenameForTests(true);
    EXPECT_FALSE(files()->writeStringToFile("third", file, FileUtils::WriteMode::kCrashSafe));
    EXPECT_EQ(readRawFile(file), "second, longer");
    std::vector<std::string> left = test::temporariesOf(file);
    // Has to hold before left[0] is read.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(readRawFile(left[0]), "third");
    // Another writer (a second process) uses a name of its own and leaves
    // the first one's temporary file alone.
    EXPECT_FALSE(files()->writeStringToFile("fourth", file, FileUtils::WriteMode::kCrashSafe));
    files()->setSimulateCrashBeforeRenameForTests(false);
    ASSERT_TRUE(files()->writeStringToFile("fifth", file, FileUtils::WriteMode::kCrashSafe));
    EXPECT_EQ(readRawFile(file), "fifth");
    // The two left are those of "third" and "fourth". The write of "fifth" renamed its own
    // temporary file onto the target and did not clean up the others.
    EXPECT_EQ(test::temporariesOf(file).size(), 2u);
    EXPECT_EQ(readRawFile(left[0]), "third");
    for (const std::string& leftover : test::temporariesOf(file)) std::filesystem::remove(leftover);

    ASSERT_TRUE(files()->renameFile(file, file + ".moved"));
    EXPECT_TRUE(files()->removeFile(file + ".moved"));
    EXPECT_FALSE(files()->isFileExist(file + ".moved"));

    // Each of the next four calls fails and must log exactly one line, which gives the count of 4.
    // The last one also shows that a write does not create missing parent folders.
    LogCapture capture;
    EXPECT_FALSE(files()->removeFile(file + ".moved"));
    EXPECT_FALSE(files()->writeStringToFile("x", "relative.bin"));
    EXPECT_FALSE(files()->createDirectory("relative/folder"));
    EXPECT_FALSE(files()->writeStringToFile("x", tmp / "no/such/folder/f.bin"));
    EXPECT_EQ(capture.lines().size(), 4u);
    EXPECT_TRUE(capture.contains("relative.bin"));
    // The refused write must not have landed in the working directory either.
    EXPECT_FALSE(test::pathExists("relative.bin"));
}

TEST_F(FileUtilsTest, ReadsFromSeveralThreadsAtOnce) {
    std::string content(100000, 'v');
    writeRawFile(tmp / "shared.bin", content);
    // The first root does not exist, so each lookup has to pass over it before it finds the file
    // in the second.
    files()->setSearchPaths({tmp / "missing-root", tmp.path()});
    // Fetched once before the threads start, so they share one existing instance and the test does
    // not depend on creating it concurrently.
    FileUtils* shared = files();

    // Atomic because all the threads add to it. Failures are counted by their absence: 4 threads
    // with 50 rounds each must reach 200.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (shared->getFileData("shared.bin").getText() == content &&
                    shared->isFileExist("shared.bin")) {
                    ++good;
                }
            }
        });
    }
    // The threads hold references to locals of this test, so they must end before the count is
    // read and before those locals go away.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good.load(), 200);
}

}  // namespace
}  // namespace stage
