// Skeleton views in layouts: made from the files for the first view of a
// skeleton file, sharing that view's data for the next ones, made on cached
// data when the skeleton data cache has the file; skin, animation and touch
// size from the view's options; views without their two files skipped with
// their subtree.
#include <gtest/gtest.h>

#include "../skeleton/SkeletonFixture.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/skeleton/RVSkeletonAnimation.h"
#include "framework/skeleton/RVSkeletonData.h"
#include "framework/skeleton/RVSkeletonDataCache.h"
#include "support/LogCapture.h"

namespace {

// `property` is placed inside a JSON string unchanged, so its inner quotes must already be
// escaped. `extra` has to bring its own leading comma because it follows the last option.
std::string spineView(const char* name, const std::string& property, const std::string& extra = "",
                      const std::string& children = "") {
    return std::string(R"({"classname": "KPSpineView", "options": {"classname": "KPSpineView", "name": ")") +
           name + R"(", "x": 100, "y": 50, "customProperty": ")" + property + "\"" + extra +
           R"(}, "children": [)" + children + "]}";
}

class RVLayerJsonSkeletonView : public rvtest::SkeletonFixture {
protected:
    void SetUp() override {
        SkeletonFixture::SetUp();
        // The braces are left off so that each view can add further keys, such as the skin, before
        // closing the object.
        const std::string hero = R"(\"JsonFile\": \"skel/hero.json\", \"AtlasFile\": \"skel/hero.atlas\")";
        const std::string picture =
            R"({"classname": "ImageView", "options": {"classname": "ImageView", "name": "under", "fileNameData": {"path": "a.png"}}})";
        // hero1 sets everything and hero2 only the two files. "broken" lacks the atlas and carries
        // a picture child, "bad" names a skeleton that does not exist, and "pic" shows that
        // loading goes on after both.
        const std::string children =
            spineView("hero1",
                      "{" + hero + R"(, \"Skin\": \"blue\", \"Animation\": \"walk\", \"AniLoop\": true})",
                      R"(, "ignoreSize": false, "width": 40, "height": 60)") +
            ", " + spineView("hero2", "{" + hero + "}") + ", " +
            spineView("broken", R"({\"JsonFile\": \"skel/hero.json\"})", "", picture) + ", " +
            spineView("bad", R"({\"JsonFile\": \"skel/none.json\", \"AtlasFile\": \"skel/hero.atlas\"})") +
            ", " +
            R"({"classname": "ImageView", "options": {"classname": "ImageView", "name": "pic", "fileNameData": {"path": "a.png"}}})";
        writeText(
            "skel/layout.json",
            R"({"widgetTree": {"classname": "Panel", "options": {"classname": "Panel", "width": 400, "height": 200}, "children": [)" +
                children + "]}}");
    }
    // Draining comes first: it releases the layers made by create, and with them the views that
    // hold skeleton data. Only then can the cache find that data unused.
    void TearDown() override {
        stage::AutoreleasePool::getInstance()->drain();
        RVSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
        SkeletonFixture::TearDown();
    }
};

TEST_F(RVLayerJsonSkeletonView, TheFirstViewOfAFileReadsItAndTheNextSharesItsData) {
    // The capture has to exist before the layout loads, since the lines checked below are written
    // during create.
    stage::test::LogCapture log;
    RVLayerJson* layer = RVLayerJson::create("skel/layout.json");
    ASSERT_TRUE(layer);
    RVSkeletonAnimation* first = layer->getSubSkeletonByKey("hero1");
    RVSkeletonAnimation* second = layer->getSubSkeletonByKey("hero2");
    ASSERT_TRUE(first && second);
    // The first view read the files and owns the result, while the second points at the same data
    // without owning it.
    EXPECT_TRUE(first->isOwnsSkeletonData());
    EXPECT_FALSE(second->isOwnsSkeletonData());
    EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
    EXPECT_EQ(first->getParent(), layer);
    // The panel is 400 x 200, so half its size plus the view's offset gives 200 + 100 and 100 +
    // 50. The parent is the layer itself, so the root panel adds no node between them.
    EXPECT_EQ(first->getPosition(), stage::Point(300, 150));  // relative to the panel's anchor (0.5, 0.5)

    // Options: skin, looping animation on track 0, no pressed look, touch size.
    EXPECT_EQ(first->getAnimationName(0), "walk");
    EXPECT_TRUE(first->isAnimationLoop(0));
    // The skin has no name check here; the width of the head's attachment shows that "blue" was
    // applied.
    EXPECT_FLOAT_EQ(first->getSkeleton()->findSlot("head")->attachment->width, 12);
    EXPECT_FALSE(first->isClickEffect());
    EXPECT_TRUE(first->isCustomTouchRectEnabled());
    // With no animation in its options, a view starts with an empty track.
    EXPECT_EQ(second->getAnimationName(0), "");

    // Skipped views leave no registration, their children neither.
    EXPECT_EQ(layer->getSubNodeByKey("broken"), nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("under"), nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("bad"), nullptr);
    // hero1, hero2 and pic are registered; the root panel is not.
    EXPECT_EQ(layer->getSubNodeCount(), 3);
    EXPECT_TRUE(log.contains("without JsonFile and AtlasFile"));
    EXPECT_TRUE(log.contains("skel/none.json cannot be read"));
    // The picture is registered, but a lookup for skeletons does not return a node of another
    // class.
    EXPECT_EQ(layer->getSubSkeletonByKey("pic"), nullptr);
    EXPECT_NE(layer->getSubSpriteByKey("pic"), nullptr);
}

TEST_F(RVLayerJsonSkeletonView, ViewsUseCachedDataWhenTheCacheHasTheFile) {
    // The data is cached before the layout loads, so even the first view must take the cached
    // data.
    RVSkeletonData* data =
        RVSkeletonDataCache::getInstance()->addSkeletonData("skel/hero.json", "skel/hero.atlas");
    ASSERT_TRUE(data);
    RVLayerJson* layer = RVLayerJson::create("skel/layout.json");
    ASSERT_TRUE(layer);
    for (const char* name : {"hero1", "hero2"}) {
        RVSkeletonAnimation* view = layer->getSubSkeletonByKey(name);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->getSharedData(), data);
    }
    // The count fits one reference held by the cache and one by each of the two views.
    EXPECT_EQ(data->getReferenceCount(), 3u);
}

}  // namespace
