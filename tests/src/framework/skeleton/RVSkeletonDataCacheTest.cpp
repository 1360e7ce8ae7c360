// RVSkeletonDataCache: one parse per skeleton file, sharing and sweeping,
// ready data under a taken name, and loading on another thread while the
// main thread looks entries up (run under the thread sanitizer in CI).
#include <gtest/gtest.h>

#include <thread>

#include "SkeletonFixture.h"
#include "framework/skeleton/RVSkeletonAnimation.h"
#include "framework/skeleton/RVSkeletonData.h"
#include "framework/skeleton/RVSkeletonDataCache.h"
#include "framework/skeleton/RVSkeletonJson.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/SkeletonData.h"

namespace {

class RVSkeletonDataCacheTest : public rvtest::SkeletonFixture {
protected:
    // The cache is one shared instance, so an entry left behind would change the next test's
    // counts. Draining the pool comes first because autoreleased nodes still hold their data, and
    // the sweep removes only data that nobody but the cache holds.
    void TearDown() override {
        stage::AutoreleasePool::getInstance()->drain();
        cache()->removeUnusedSkeletonData();
        SkeletonFixture::TearDown();
    }
    static RVSkeletonDataCache* cache() { return RVSkeletonDataCache::getInstance(); }
};

TEST_F(RVSkeletonDataCacheTest, AddingTheSameFileTwiceParsesOnceAndAMissingFileAddsNothing) {
    // Counted relative to what the shared cache already holds, so the test does not depend on it
    // being empty.
    const size_t before = cache()->getEntryCount();
    RVSkeletonData* first = cache()->addSkeletonData("skel/hero.json", "skel/hero.atlas");
    ASSERT_TRUE(first);
    EXPECT_EQ(cache()->addSkeletonData("skel/hero.json", "skel/hero.atlas"), first);
    EXPECT_EQ(cache()->getSkeletonData("skel/hero.json"), first);
    // The single reference is the cache's own: both adds return a plain pointer and take no
    // reference for the caller.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(cache()->getEntryCount(), before + 1);
    // Read off the main thread's texture work: the page is bound when a node first uses the data.
    EXPECT_FALSE(first->getAtlas()->areTexturesBound());

    EXPECT_EQ(cache()->addSkeletonData("skel/none.json", "skel/hero.atlas"), nullptr);
    // A null atlas path does no harm here, because the entry is found by its skeleton name and
    // nothing has to be read.
    EXPECT_EQ(cache()->addSkeletonData("skel/hero.json", nullptr), first);
    EXPECT_EQ(cache()->getEntryCount(), before + 1);
}

TEST_F(RVSkeletonDataCacheTest, ANodeKeepsSharedDataThroughASweepAndTheNextSweepAfterItDisposesIt) {
    RVSkeletonData* data = cache()->addSkeletonData("skel/hero.json", "skel/hero.atlas");
    ASSERT_TRUE(data);
    stage::RefPtr<RVSkeletonAnimation> node(RVSkeletonAnimation::createWithData(data));
    ASSERT_TRUE(node);
    EXPECT_TRUE(data->getAtlas()->areTexturesBound());
    // Drops the pool's hold on the new node, so that `node` is its last owner and the reset below
    // really destroys it. The count of 2 is then the cache plus the node.
    stage::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(data->getReferenceCount(), 2u);

    cache()->removeUnusedSkeletonData();
    EXPECT_EQ(cache()->getSkeletonData("skel/hero.json"), data);
    node.reset();
    EXPECT_EQ(cache()->getSkeletonData("skel/hero.json"), data);
    cache()->removeUnusedSkeletonData();
    EXPECT_EQ(cache()->getSkeletonData("skel/hero.json"), nullptr);
}

TEST_F(RVSkeletonDataCacheTest, ReadyDataUnderATakenNameIsRefusedAndLeftWithTheCaller) {
    // The reader gets only a raw pointer to the atlas, so the lambda hands the atlas out through
    // its parameter to keep it alive next to the data.
    auto makeData = [](std::unique_ptr<stage::skeleton::Atlas>& atlas) {
        atlas = stage::skeleton::Atlas::createFromText(rvtest::kHeroAtlas, "skel/", nullptr, "hero");
        return RVSkeletonJson(atlas.get()).readSkeletonData(rvtest::kHeroJson, "hero");
    };
    std::unique_ptr<stage::skeleton::Atlas> atlas;
    std::unique_ptr<stage::skeleton::SkeletonData> data = makeData(atlas);
    // Noted before the add empties `data`; the last check uses it to show that the refused second
    // add did not replace the first entry.
    const stage::skeleton::SkeletonData* stored = data.get();
    ASSERT_TRUE(cache()->addSkeletonData("ready", data, atlas));
    EXPECT_FALSE(data);

    std::unique_ptr<stage::skeleton::Atlas> otherAtlas;
    std::unique_ptr<stage::skeleton::SkeletonData> other = makeData(otherAtlas);
    EXPECT_FALSE(cache()->addSkeletonData("ready", other, otherAtlas));
    EXPECT_TRUE(other);
    EXPECT_TRUE(otherAtlas);
    EXPECT_EQ(cache()->getSkeletonData("ready")->getSkeletonData(), stored);
}

TEST_F(RVSkeletonDataCacheTest, ThreadsLoadingTheSameFileLeaveOneEntryThatTheMainThreadFinds) {
    // Each thread writes its own element, and the array is read only after both joins, so the test
    // itself adds no data race.
    RVSkeletonData* fromWorkers[2] = {nullptr, nullptr};
    std::thread a([&] { fromWorkers[0] = cache()->addSkeletonData("skel/hero.json", "skel/hero.atlas"); });
    std::thread b([&] { fromWorkers[1] = cache()->addSkeletonData("skel/hero.json", "skel/hero.atlas"); });
    RVSkeletonData* seen = nullptr;
    // The number of tries is bounded so that a failed load cannot hang the test. The loop may
    // therefore finish with `seen` still null, which is why the last comparison is conditional.
    for (int i = 0; i < 1000000 && seen == nullptr; ++i) {
        seen = cache()->getSkeletonData("skel/hero.json");
        std::this_thread::yield();
    }
    a.join();
    b.join();
    ASSERT_TRUE(fromWorkers[0]);
    EXPECT_EQ(fromWorkers[0], fromWorkers[1]);
    EXPECT_EQ(cache()->getSkeletonData("skel/hero.json"), fromWorkers[0]);
    EXPECT_EQ(fromWorkers[0]->getReferenceCount(), 1u);
    if (seen != nullptr) {
        EXPECT_EQ(seen, fromWorkers[0]);
    }
}

}  // namespace
