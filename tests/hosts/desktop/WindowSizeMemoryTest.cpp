// The window's size kept between runs: what is saved comes back, and a
// missing, odd or out-of-range file reads as no size at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WindowSizeMemory.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using namespace varnelle::desktop;

fs::path scratch(const char* name) {
    fs::path folder = fs::path(stage::test::scratchFolder()) / name;
    fs::remove_all(folder);
    return folder;
}

TEST(WindowSizeMemory, SavedSizeComesBackAndItsFolderIsMade) {
    const std::string path = (scratch("window-size") / "varnelle" / "window-size").string();
    ASSERT_TRUE(saveWindowSize(path, 900, 700));
    int w = 0, h = 0;
    ASSERT_TRUE(loadWindowSize(path, w, h));
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 700);
    EXPECT_FALSE(saveWindowSize(path, 10, 700));  // too small to keep
    ASSERT_TRUE(loadWindowSize(path, w, h));
    EXPECT_EQ(w, 900);
}

TEST(WindowSizeMemory, MissingOrOddFilesGiveNoSize) {
    const fs::path folder = scratch("window-size-odd");
    fs::create_directories(folder);
    const char* const contents[] = {"", "800", "800 x 600", "800 600 12", "20 600", "800 99999", "-800 600"};
    for (const char* text : contents) {
        SCOPED_TRACE(text);
        std::ofstream(folder / "window-size") << text << "\n";
        int w = 1, h = 1;
        EXPECT_FALSE(loadWindowSize((folder / "window-size").string(), w, h));
        EXPECT_EQ(w, 1);
    }
    int w = 0, h = 0;
    EXPECT_FALSE(loadWindowSize((folder / "none").string(), w, h));
}

}  // namespace
