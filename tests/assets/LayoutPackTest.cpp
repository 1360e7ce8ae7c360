// Every layout of the generated pack read through RVLayerJson: each loads
// without a warning from the loader (so every picture it names is found), and
// each node the scenes and panels look up by name is registered with the
// class they expect. A failure names the file and the node.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVButton.h"
#include "framework/nodes/RVSprite.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Log.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "support/DirectorFixture.h"
#include "support/LogCapture.h"

namespace {

// Selects the lookup isOfKind uses. kAny asks just that the name is registered, for nodes whose
// class is not pinned down here.
enum class Kind { kAny, kSprite, kLayer, kLabel };

struct Needed {
    std::string name;
    Kind kind;
};

struct LayoutCase {
    const char* file;
    std::vector<Needed> nodes;
};

// Builds one entry per number, both ends included: "pen_%03d" from 1 to 6 gives pen_001 to
// pen_006. The pattern must hold exactly one int conversion, and a name over 63 characters would
// be cut to fit the buffer. A range with from above to gives an empty list.
std::vector<Needed> numbered(const char* pattern, int from, int to, Kind kind) {
    std::vector<Needed> out;
    for (int i = from; i <= to; ++i) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, pattern, i);
        out.push_back({buffer, kind});
    }
    return out;
}

// The first list is taken by value, so appending leaves the caller's list as it was and the result
// can be assigned back to it.
std::vector<Needed> join(std::vector<Needed> a, const std::vector<Needed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The table of expectations. A node renamed in a layout, or a new lookup added in a scene, has to
// be matched here.
std::vector<LayoutCase> layoutCases() {
    const Kind S = Kind::kSprite;
    const Kind L = Kind::kLayer;
    std::vector<Needed> hand = {{"control_layer", L}, {"hand_skin", S}, {"handPrint", S}, {"bracelet", S}};
    // Six patterns with five numbers each add 30 names to the four fixed ones, so the hand layout
    // is checked for 34 nodes. In "rings#%d_rect" the number sits in the middle, which is why
    // whole patterns are passed and not prefixes.
    for (const char* pattern :
         {"hand_nail#%d", "shared_layer#%d", "nail_suit#%d", "rings#%d", "rings#%d_rect", "click_rect_%d"}) {
        hand = join(hand, numbered(pattern, 1, 5, Kind::kAny));
    }
    std::vector<Needed> tutorial = {{"left_nail", Kind::kAny},
                                    {"right_nail", Kind::kAny},
                                    {"left_rings", Kind::kAny},
                                    {"right_rings", Kind::kAny}};
    // Three named nodes and the ten digits 0 to 9, 13 in total. Both colour variants of the age
    // screen share this list, so they must keep the same node names.
    std::vector<Needed> age =
        join({{"btnOK", S}, {"btnCancel", S}, {"textAge", Kind::kLabel}}, numbered("num%d", 0, 9, S));
    return {
        {"game/json/home.json", {{"play", S}, {"logo_2", S}}},
        {"game/json/award.json", {{"close", S}, {"action", S}, {"day_lbl", Kind::kLabel}}},
        {"game/json/themes_ui.json",
         {{"hand_menu", Kind::kAny},
          {"finger_menu", Kind::kAny},
          {"hand_ui", Kind::kAny},
          {"finger_ui", Kind::kAny},
          {"hand_pop_ui", Kind::kAny},
          {"finger_pop_ui", Kind::kAny},
          {"skin_color", Kind::kAny},
          {"color_bg", Kind::kAny},
          {"apply_both", S},
          {"right_hand", S},
          {"back", S},
          {"apply", S},
          {"return", S},
          {"pop_bg", Kind::kAny},
          {"pop_image_bg", Kind::kAny},
          {"pop_image", S},
          {"pop_ccw_rotate", S},
          {"pop_cw_rotate", S},
          {"pop_zoomin", S},
          {"pop_zoomout", S},
          {"pop_lock", S},
          {"pop_delete", S}}},
        {"game/json/hand.json", hand},
        {"game/json/finger.json", join({{"control_layer", L},
                                        {"shared_layer", Kind::kAny},
                                        {"finger_nail", S},
                                        {"draw", Kind::kAny},
                                        {"pen_layer", L}},
                                       numbered("pen_%03d", 1, 6, S))},
        {"game/json/tutorial.json", tutorial},
        {"playerSurvey/gender/gender.json", {{"btnGirl", S}, {"btnBoy", S}}},
        {"playerSurvey/age_pink/age_pink.json", age},
        {"playerSurvey/age_green/age_green.json", age},
    };
}

class LayoutPack : public stage::test::DirectorFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, so the asset folder is the search path in force when the
        // test body starts.
        DirectorFixture::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
    }
    void TearDown() override {
        // The order matters: draining the pool lets go of leftover nodes before the frames and
        // textures they may use are dropped. The caches are emptied while the base fixture is
        // still up, and the file service goes last.
        stage::AutoreleasePool::getInstance()->drain();
        stage::SpriteFrameCache::destroyInstance();
        stage::TextureCache::getInstance()->removeAllTextures();
        DirectorFixture::TearDown();
        stage::FileUtils::destroyInstance();
    }
};

// A node registered under the right name but with another class fails, because each typed lookup
// is expected to return null for it.
bool isOfKind(RVLayerJson* layer, const std::string& key, Kind kind) {
    const char* name = key.c_str();
    switch (kind) {
        case Kind::kSprite:
            return layer->getSubSpriteByKey(name) != nullptr;
        case Kind::kLayer:
            return layer->getSubLayerByKey(name) != nullptr;
        case Kind::kLabel:
            // A label may be of either of two classes, and the layout is free to choose, so one
            // hit is enough.
            return layer->getSubLabelByKey(name) != nullptr || layer->getSubLabelBMFontByKey(name) != nullptr;
        case Kind::kAny:
            return layer->getSubNodeByKey(name) != nullptr;
    }
    // Reached just for a value outside the enum; the switch has no default, so a compiler can warn
    // when a new kind is left out.
    return false;
}

TEST_F(LayoutPack, EveryLayoutLoadsWithTheNodesItsUsersLookUp) {
    for (const LayoutCase& layout : layoutCases()) {
        SCOPED_TRACE(layout.file);
        // Created inside the loop, so a warning is counted against the layout being loaded and not
        // against a later one.
        stage::test::LogCapture log;
        RVLayerJson* layer = RVLayerJson::create(layout.file);
        // Stops the test here, since the checks below dereference the layer.
        ASSERT_TRUE(layer);
        EXPECT_GT(layer->getSubNodeCount(), 0);
        for (const auto& line : log.lines()) {
            // Both conditions must hold for a failure: warnings from other tags, and lines of the
            // loader below warning level, are let through.
            EXPECT_FALSE(line.tag == "RVLayerJson" && line.priority >= stage::kLogWarn) << line.message;
        }
        for (const Needed& node : layout.nodes) {
            EXPECT_TRUE(isOfKind(layer, node.name, node.kind)) << node.name;
        }
        // Empties the pool between layouts, so they do not pile up until tear-down. The layer
        // pointer must not be used after this.
        stage::AutoreleasePool::getInstance()->drain();
    }
}

}  // namespace
