// The menu description reader on a small property list written to the
// scratch folder: names, folders, counts of both types, sub-items, the back
// flag, lookup by name, and the defaults for a missing file or a bad index.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "panels/KPMenuPListInfo.h"
#include "stage/services/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TestPictures.h"

using kp::KPMenuPListInfo;

namespace {

// The three items differ on purpose: "rings" stores its count as a string and "gems" as an
// integer, and "gems2" has only a name, so its other values come from defaults. The empty back
// string of "gems" has to read as false.
constexpr const char* kMenu = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>menuItems</key><array>
    <dict><key>name</key><string>rings</string><key>count</key><string>12</string>
          <key>back</key><string>true</string></dict>
    <dict><key>name</key><string>gems</string><key>count</key><integer>7</integer>
          <key>subItems</key><array><string>a</string><string>b</string></array>
          <key>back</key><string></string></dict>
    <dict><key>name</key><string>gems2</string></dict>
  </array>
</dict></plist>)";

class KPMenuPListInfoTest : public ::testing::Test {
protected:
    // Writes the same list at two depths, so that paths with and without a folder can both be
    // read. Each temporary stream closes at the end of its statement, so the text is on disk
    // before a reader opens it.
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::path root = fs::path(stage::test::scratchFolder()) / "menuplist";
        fs::create_directories(root / "menus");
        std::ofstream(root / "menus/menu.plist") << kMenu;
        std::ofstream(root / "top.plist") << kMenu;
        // The search paths belong to the shared FileUtils instance, so they are saved before being
        // replaced and put back in TearDown. Otherwise later tests would look for their files in
        // this scratch folder.
        saved_ = stage::FileUtils::getInstance()->getSearchPaths();
        stage::FileUtils::getInstance()->setSearchPaths({root.string()});
    }
    void TearDown() override { stage::FileUtils::getInstance()->setSearchPaths(saved_); }

    std::vector<std::string> saved_;
};

TEST_F(KPMenuPListInfoTest, ReadsItemsNamesFoldersCountsAndFlags) {
    std::string path = "menus/menu.plist";
    KPMenuPListInfo info(path.c_str());
    path = "overwritten";  // the reader keeps its own copy of the path
    EXPECT_EQ(info.getMenuPath(), "menus/");
    ASSERT_EQ(info.getMenuCount(), 3);
    const struct {
        const char* name;
        int count;
        bool sub;
        bool back;
    } items[] = {{"rings", 12, false, true}, {"gems", 7, true, false}, {"gems2", 0, false, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(info.getMenuItemName(i), items[i].name);
        // An item's folder is the menu's folder, the item's name and a slash, such as
        // "menus/rings/".
        EXPECT_EQ(info.getMenuItemPath(i), std::string("menus/") + items[i].name + "/");
        EXPECT_EQ(info.getMenuItemCount(i), items[i].count);
        EXPECT_EQ(info.haveSubMenuItems(i), items[i].sub);
        EXPECT_EQ(info.haveBackButton(i), items[i].back);
        // The name can also be read from the item's own description, and must agree with the
        // lookup by index.
        EXPECT_EQ(info.getMenuItemName(info.getMenuItemInfo(i)), items[i].name);
    }
    EXPECT_EQ(info.getSubMenuItemsInfo(1).asValueVector().size(), 2u);
    EXPECT_EQ(info.getMenuItemIndexByName("gems"), 1);
    // Names must match in full: "gem" finds nothing although two names begin with it, and "gems2"
    // is not mistaken for "gems".
    EXPECT_EQ(info.getMenuItemIndexByName("gem"), -1);
    EXPECT_EQ(info.getMenuItemIndexByName("gems2"), 2);

    // Without a slash in the path the menu folder is empty, so item folders start with the name
    // and get no leading slash.
    KPMenuPListInfo top("top.plist");
    EXPECT_EQ(top.getMenuPath(), "");
    EXPECT_EQ(top.getMenuItemPath(0), "rings/");
}

TEST_F(KPMenuPListInfoTest, MissingFileAndBadIndexReadAsEmpty) {
    // The capture has to exist before the lookups below, or the message about index 3 would be
    // missed.
    stage::test::LogCapture log;
    KPMenuPListInfo missing("menus/none.plist");
    EXPECT_EQ(missing.getMenuCount(), 0);
    EXPECT_EQ(missing.getMenuItemIndexByName("rings"), -1);
    // A null path is accepted and gives an empty menu, just like a missing file.
    KPMenuPListInfo none(nullptr);
    EXPECT_EQ(none.getMenuCount(), 0);

    KPMenuPListInfo info("menus/menu.plist");
    // The valid indices are 0 to 2, so 3 is the first one past the end. The calls below try a
    // negative index and larger ones, and each getter returns its own empty value.
    EXPECT_EQ(info.getMenuItemName(3), "");
    EXPECT_EQ(info.getMenuItemCount(-1), 0);
    EXPECT_FALSE(info.haveBackButton(7));
    EXPECT_TRUE(info.getSubMenuItemsInfo(9).isNull());
    EXPECT_TRUE(log.contains("no menu item 3"));
}

}  // namespace
