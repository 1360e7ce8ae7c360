// The hand configuration: the category and theme records read from their
// dictionaries, the rule strings, and the real "game/json/hand.plist".
#include <filesystem>

#include "model/CategoryInfo.h"
#include "model/ThemeInfo.h"
#include "src/model/ModelFixture.h"
#include "stage/services/PropertyList.h"
#include "support/TestEnvironment.h"
#include "support/TestPictures.h"

namespace modeltest {
namespace {

using CategoryInfoRead = stage::test::TestEnvironment;

// Checks how configuration data becomes records, from single dictionaries up to the real file. The
// first two tests read category and theme records from dictionaries built in memory and check how
// a record holds its strings. The others let a ModelLayer read a property list, first a small one
// written to the scratch folder, then the game's own. Lookups go by category name, and rules are
// found under a key made of "mutex_" or "coexist_" and the left side of the rule string.
TEST_F(CategoryInfoRead, EveryKeyIsReadAndAbsentKeysReadAsEmpty) {
    stage::ValueMap theme{{"theme_name", "live"},
                          {"content_directory", "game/kits/x/live/"},
                          {"icon_directory", "game/kits/x/current_theme/icon/"},
                          {"items_count", "14"}};
    // Most numbers stand as strings, but pen_rotate is an integer: both forms must be read.
    stage::ValueMap full{{"category_name", "pure_color"},
                         {"layer_type", "shared_layer"},
                         {"makeup_mode", "3"},
                         {"cancel_able", "1"},
                         {"pen_rotate", 1},
                         {"pen_step", "10"},
                         {"pen_opacity", "90"},
                         {"pen_scale", "0.8"},
                         {"themes", stage::ValueVector{stage::Value(theme)}}};
    CategoryInfo* info = CategoryInfo::cateInfoWithDict(&full);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->nameText(), "pure_color");
    EXPECT_STREQ(info->layerTypeText(), "shared_layer");
    EXPECT_EQ(info->getMakeupMode(), kMakeupModeDraw);
    EXPECT_TRUE(info->getCancelAble());
    EXPECT_TRUE(info->getPenAutoRotate());
    EXPECT_EQ(info->getDrawStep(), 10);
    EXPECT_EQ(info->getPenOpacity(), 90);
    EXPECT_FLOAT_EQ(info->getPenScale(), 0.8f);
    ASSERT_EQ(info->getThemes().size(), 1u);
    ThemeInfo* live = info->getTheme("live");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->getContentDirectory()->getString(), "game/kits/x/live/");
    EXPECT_EQ(live->getIconDirectory()->getString(), "game/kits/x/current_theme/icon/");
    EXPECT_EQ(live->getItemsCount(), 14);
    // Theme names match by exact case, and a name that is not found gives null, as does a null
    // name.
    EXPECT_EQ(info->getTheme("Live"), nullptr);
    EXPECT_EQ(info->getTheme(nullptr), nullptr);

    // Read from the file every key counts: absent ones are 0, false and 0.0,
    // not the constructor's 255 and 1.0; only 1 is true.
    stage::ValueMap sparse{{"category_name", "x"}, {"cancel_able", "2"}};
    CategoryInfo* empty = CategoryInfo::cateInfoWithDict(&sparse);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->getCancelAble());
    EXPECT_EQ(empty->getPenOpacity(), 0);
    EXPECT_FLOAT_EQ(empty->getPenScale(), 0.0f);
    EXPECT_STREQ(empty->layerTypeText(), "");
    EXPECT_TRUE(empty->getThemes().empty());
    EXPECT_EQ(empty->getTheme("common"), nullptr);
    CategoryInfo* fresh = CategoryInfo::create();
    EXPECT_EQ(fresh->getPenOpacity(), 255);
    EXPECT_FLOAT_EQ(fresh->getPenScale(), 1.0f);

    // Without a dictionary there is no record at all, unlike a sparse one, which gives a record
    // with empty values.
    EXPECT_EQ(CategoryInfo::cateInfoWithDict(nullptr), nullptr);
    EXPECT_EQ(ThemeInfo::themeInfoWithDict(nullptr), nullptr);
    // Frees the autoreleased records now; the pointers above must not be used after this.
    stage::AutoreleasePool::getInstance()->drain();
}

TEST_F(CategoryInfoRead, SettingTheHeldStringKeepsIt) {
    CategoryInfo* info = CategoryInfo::create();
    // Keeps the record alive through the drain below, which would otherwise free it along with the
    // pool's share of the string.
    info->retain();
    stage::String* name = stage::String::create("rings");
    info->setSpriteFileName(name);
    // Setting the same string again must leave the count unchanged: 1 from create, 2 after the
    // first call, still 2 here, and 1 once the pool lets go. A setter that merely retained would
    // end at 2.
    info->setSpriteFileName(name);
    stage::AutoreleasePool::getInstance()->drain();
    // Still alive: the record holds the one remaining reference.
    EXPECT_EQ(name->getReferenceCount(), 1u);
    // Turning one side into a std::string makes this compare the text and not two pointers.
    EXPECT_EQ(info->spriteFileText(), std::string("rings"));
    // Pairs with the retain above and gives up the test's hold on the record.
    info->release();
}

class ModelConfig : public ModelFixture {
protected:
    /// Writes a configuration of two categories of the same name and the given rules.
    std::string writeConfig(const stage::ValueVector& mutex, const stage::ValueVector& coexist) {
        // The modes 0 and 2 are what tells the twins apart when a lookup by name returns one of
        // them.
        stage::ValueMap first{{"category_name", "twin"}, {"makeup_mode", "0"}};
        stage::ValueMap second{{"category_name", "twin"}, {"makeup_mode", "2"}};
        stage::ValueMap root{
            {"categories_info", stage::ValueVector{stage::Value(first), stage::Value(second)}},
            {"categories_relationship", stage::ValueMap{{"mutex", mutex}, {"coexist", coexist}}}};
        std::string path = stage::test::scratchFolder() + "/model_config.plist";
        // EXPECT and not ASSERT, since the function returns a value; a failed write is still
        // recorded against the test.
        EXPECT_TRUE(stage::PropertyList::writeToFile(stage::Value(root), path));
        return path;
    }
};

TEST_F(ModelConfig, RuleStringsNeedExactlyTwoNonEmptySidesAndTheLaterRuleWins) {
    std::string path =
        writeConfig({"A@B#C", "noAt", "E@", "@F", "G@H@I", "J@@K", "L@M", "L@N", "P@Q"}, {"A@x#y", "A@z"});
    // Starting from a file that does not exist leaves the layer without categories, so all that is
    // found later comes from the initConfig call.
    ModelLayer* bare = ModelLayer::create(kHandJson, kFingerJson, "missing.plist", nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getCategories().empty());
    bare->initConfig(path.c_str());

    // Empty pieces around "@" are dropped and exactly two must remain: "J@@K" gives J and K, "E@"
    // and "@F" give only one, "G@H@I" gives three. For L the later N replaces M, and for A in
    // coexist "z" replaces "x#y" without merging. A rule that is absent or refused reads as an
    // empty string.
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"mutex_A", "B#C"}, {"mutex_noAt", ""}, {"mutex_E", ""},  {"mutex_", ""},
                 {"mutex_G", ""},    {"mutex_J", "K"},   {"mutex_L", "N"}, {"mutex_P", "Q"},
                 {"coexist_A", "z"}, {"coexist_P", ""}};
    // The two kinds are kept apart: P has a mutex rule, yet coexist_P is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(bare->getRelationship(c.key), c.value);
    }
    // Duplicate names: lookups give the first.
    ASSERT_EQ(bare->getCategories().size(), 2u);
    // Compares pointers, so it must be the very record at index 0 and not just one with the same
    // name.
    EXPECT_EQ(bare->getCategoryInfo("twin"), bare->getCategories().at(0));
    EXPECT_EQ(bare->getCategoryInfo("twin")->getMakeupMode(), kMakeupModeSwitchImage);
    EXPECT_EQ(bare->getCategoryInfo(nullptr), nullptr);
}

TEST_F(ModelConfig, TheRealConfigurationHasItsCategoriesAndRules) {
    const char* expected[] = {"bg",          "hand_skin", "finger_skin",   "handPrint",     "finger_nail",
                              "hand_nail",   "nail_wrap", "pure_color",    "gradual_color", "glisten_color",
                              "flowerPrint", "diamond",   "diamondPaster", "polymerClay",   "nail_suit",
                              "rings",       "bracelet"};
    // Stops the test on a different count, so that the loop below cannot index past the end. The
    // loop then checks the order as well as the names.
    ASSERT_EQ(model->getCategories().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_STREQ(model->getCategories().at(i)->nameText(), expected[i]);
    // The right side is returned whole, with "#" still between its names; splitting it is left to
    // the caller.
    EXPECT_EQ(model->getRelationship("mutex_nail_suit"), "finger_nail#hand_nail");
    EXPECT_EQ(model->getRelationship("coexist_hand_skin"), "finger_skin");
    CategoryInfo* gradual = model->getCategoryInfo("gradual_color");
    EXPECT_EQ(gradual->getMakeupMode(), kMakeupModeDraw);
    EXPECT_EQ(gradual->getPenOpacity(), 90);
    // Checked for null first, because the next line reads through the pointer.
    ThemeInfo* festival = gradual->getTheme("festival");
    ASSERT_NE(festival, nullptr);
    EXPECT_EQ(festival->getContentDirectory()->getString(), "game/kits/gradual_color/festival/pen/");
    EXPECT_TRUE(model->getCategoryInfo("nail_suit")->getCancelAble());
}

}  // namespace
}  // namespace modeltest
