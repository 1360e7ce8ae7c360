/*
 * Exercises the checks made on the host's surroundings: the files named on the command line, the
 * search for an asset pack and the lock on the data folder. The fixture lays out one good and
 * several faulty examples of files and folders, and the tests refer to them by short names. Error
 * texts are matched by fragments, mainly the path at fault, so the wording around them may change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataFolderLock.h"
#include "HostChecks.h"
#include "support/TestEnvironment.h"

namespace varnelle::desktop {
namespace {

namespace fs = std::filesystem;

class HostChecksTest : public testing::Test {
protected:
    // Builds the examples anew for each test. "folder" has no manifest, "emptypack" has one of
    // zero bytes, and "pack" lists one file; "nowhere", "missing.txt" and "missing.png" are
    // deliberately not made.
    void SetUp() override {
        root = fs::path(stage::test::scratchFolder()) /
               ("checks-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "folder");
        std::ofstream(root / "script.txt") << "tap 1 2\n";
        // Accepted as a photo in the table below, so the check looks at presence and size, not at
        // the picture format.
        std::ofstream(root / "photo.png") << "not really a picture, but not empty";
        std::ofstream(root / "empty.png");
        fs::create_directories(root / "pack");
        std::ofstream(root / "pack/manifest.txt") << "game/json/home.json\n";
        fs::create_directories(root / "emptypack");
        std::ofstream(root / "emptypack/manifest.txt");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const char* name) const { return (root / name).string(); }

    fs::path root;
};

TEST_F(HostChecksTest, FileArgumentsMustBeReadableFilesAndAPhotoNotEmpty) {
    struct Case {
        const char* script;
        const char* photo;
        const char* problem;  // empty when accepted
    } cases[] = {
        {nullptr, nullptr, ""},
        {"script.txt", "photo.png", ""},
        {"folder", nullptr, "is a folder, not a file"},
        {"missing.txt", nullptr, "does not exist"},
        {nullptr, "missing.png", "does not exist"},
        {nullptr, "folder", "is a folder, not a file"},
        {nullptr, "empty.png", "is empty"},
    };
    for (const Case& c : cases) {
        HostOptions options;
        if (c.script) options.scriptPath = at(c.script);
        if (c.photo) options.photoPath = at(c.photo);
        SCOPED_TRACE(options.scriptPath + " " + options.photoPath);
        const std::string error = checkFileArguments(options);
        if (*c.problem == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
            // Each failing row sets just one of the two paths, so this picks the one the message
            // must name.
            EXPECT_NE(error.find(c.script ? at(c.script) : at(c.photo)), std::string::npos)
                << "names the file";
        }
    }
}

TEST_F(HostChecksTest, AnAssetPackMustBeFoundAndTheErrorNamesTheFoldersSearched) {
    // Without an explicit folder, candidates that hold no pack are dropped silently as long as one
    // does.
    AssetPackSearch found = findAssetPacks("", {at("nowhere"), at("pack")});
    EXPECT_EQ(found.error, "");
    EXPECT_EQ(found.roots, std::vector<std::string>{at("pack")});

    found = findAssetPacks(at("pack"), {at("pack")});
    EXPECT_EQ(found.roots.front(), at("pack")) << "the explicit folder is searched first";

    // An explicit folder that is missing, has no manifest or has an empty one is an error even
    // though a good default follows; the search does not fall back to it.
    for (const char* bad : {"nowhere", "folder", "emptypack"}) {
        SCOPED_TRACE(bad);
        found = findAssetPacks(at(bad), {at("pack")});
        EXPECT_NE(found.error.find(at(bad)), std::string::npos) << found.error;
        EXPECT_TRUE(found.roots.empty());
    }

    // When no candidate qualifies, the message lists each folder tried.
    found = findAssetPacks("", {at("nowhere"), at("emptypack")});
    EXPECT_NE(found.error.find(at("nowhere")), std::string::npos) << found.error;
    EXPECT_NE(found.error.find(at("emptypack")), std::string::npos) << found.error;
}

TEST_F(HostChecksTest, OnlyOneHolderOfTheDataFolderLockAtATime) {
    std::string error;
    // Held by pointer so that the lock can be destroyed in the middle of the test; destroying it
    // is what releases the folder.
    auto first = std::make_unique<DataFolderLock>();
    EXPECT_EQ(first->acquire(at("data"), error), DataFolderLock::Result::kLocked);
    DataFolderLock second;
    // The lock shuts out a second object even within one process, and a failed attempt leaves that
    // object not holding it, free to try again.
    EXPECT_EQ(second.acquire(at("data"), error), DataFolderLock::Result::kHeldByAnother);
    EXPECT_FALSE(second.isHeld());
    first.reset();  // the first copy of the game ends
    EXPECT_EQ(second.acquire(at("data"), error), DataFolderLock::Result::kLocked);
    EXPECT_EQ(second.acquire(at("data"), error), DataFolderLock::Result::kLocked) << "held already";
}

}  // namespace
}  // namespace varnelle::desktop
