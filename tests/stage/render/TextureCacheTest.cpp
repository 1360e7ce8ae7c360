/*
 * Checks the texture cache without a GL context, where textures keep their sizes but have no GL
 * name. Pictures are written to temporary files and loaded directly or in the background.
 * Background loads finish in two stages: decoding on other threads, then completions that run only
 * when the test pumps them, which lets it look at the state in between. Further tests cover lookup
 * by key, replacement, and which textures survive a cleanup.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

// Records completions in the order they run.
class Receiver : public Ref {
public:
    // Null is stored too, so a failed load still takes up a place in the order.
    void loaded(Ref* texture) { arrivals.push_back(static_cast<Texture2D*>(texture)); }
    // A second list tells a later request apart from the first round of arrivals.
    void loadedAgain(Ref* texture) { again.push_back(static_cast<Texture2D*>(texture)); }
    std::vector<Texture2D*> arrivals;
    std::vector<Texture2D*> again;
};

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache = TextureCache::getInstance();
        Image* small = test::newQuadrantImage(8);
        Image* large = test::newQuadrantImage(32);
        smallPath = test::writeTempPicture(small, "cache_small.png");
        largePath = test::writeTempPicture(large, "cache_large.png");
        small->release();
        large->release();
        brokenPath = largePath + ".broken.png";
        // The name ends like a picture but the content is plain text, so the file can be opened
        // and fails only in decoding.
        std::ofstream(brokenPath) << "not a picture";
    }
    void TearDown() override {
        // Pooled references go first, so that the cache is destroyed when nothing else pending
        // still refers to its textures.
        AutoreleasePool::getInstance()->drain();
        TextureCache::destroyInstance();
    }
    // The order matters: pumping before the decodes are done could leave some completions behind
    // for a later pump.
    void settle() {
        cache->waitForAsyncDecodes();
        cache->pumpCompletions();
    }

    TextureCache* cache = nullptr;
    std::string smallPath, largePath, brokenPath;
};

TEST_F(TextureCacheTest, SynchronousLoadKeepsSizesWithoutAContext) {
    Texture2D* texture = cache->addImage(smallPath);
    ASSERT_TRUE(texture);
    // Without a context there is no upload, hence name 0, yet the sizes come from the decoded
    // picture and stay usable.
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getContentSize().height, 8);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(cache->addImage(smallPath), texture);  // cached
    // 8 x 8 pixels at 4 bytes each are 256 bytes; the second addImage was a cache hit and adds
    // nothing.
    EXPECT_EQ(cache->getResidentBytes(), 8u * 8u * 4u);

    test::LogCapture logs;
    EXPECT_EQ(cache->addImage(brokenPath), nullptr);
    EXPECT_TRUE(logs.contains(brokenPath));
    // The failed load must not leave an entry behind, so only the first texture is counted.
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, BackgroundLoadsCompleteInRequestOrderAlsoOnFailure) {
    Receiver receiver;
    // The large picture is asked for first and the small one last, so a cache that delivered in
    // order of decoding could easily swap them.
    cache->addImageAsync(largePath, &receiver, callfuncO_selector(Receiver::loaded));
    cache->addImageAsync(brokenPath, &receiver, callfuncO_selector(Receiver::loaded));
    cache->addImageAsync(smallPath, &receiver, callfuncO_selector(Receiver::loaded));
    EXPECT_TRUE(receiver.arrivals.empty());  // nothing before the main thread pumps
    test::LogCapture logs;
    settle();
    ASSERT_EQ(receiver.arrivals.size(), 3u);
    ASSERT_TRUE(receiver.arrivals[0]);
    EXPECT_EQ(receiver.arrivals[0]->getPixelsWide(), 32);
    // The failure is reported as null in its own place, neither dropped nor moved ahead of the
    // others.
    EXPECT_EQ(receiver.arrivals[1], nullptr);
    ASSERT_TRUE(receiver.arrivals[2]);
    EXPECT_EQ(receiver.arrivals[2]->getPixelsWide(), 8);
    EXPECT_EQ(cache->textureForKey(largePath), receiver.arrivals[0]);
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);

    // A cached path still completes at the next pump, after earlier requests.
    cache->addImageAsync(smallPath, &receiver, callfuncO_selector(Receiver::loadedAgain));
    // Even a cache hit does not call back from inside addImageAsync, so callers can rely on the
    // callback coming later.
    EXPECT_TRUE(receiver.again.empty());
    cache->pumpCompletions();
    ASSERT_EQ(receiver.again.size(), 1u);
    EXPECT_EQ(receiver.again[0], receiver.arrivals[2]);
}

TEST_F(TextureCacheTest, SimultaneousRequestsForOnePathShareOneTexture) {
    Receiver first, second;
    cache->addImageAsync(largePath, &first, callfuncO_selector(Receiver::loaded));
    cache->addImageAsync(largePath, &second, callfuncO_selector(Receiver::loaded));
    Receiver cancelled;
    cache->addImageAsync(largePath, &cancelled, callfuncO_selector(Receiver::loaded));
    // Cancelling goes by receiver, not by path: the other two requests for the same picture have
    // to complete as usual.
    cache->cancelAsync(&cancelled);
    settle();
    ASSERT_EQ(first.arrivals.size(), 1u);
    ASSERT_EQ(second.arrivals.size(), 1u);
    EXPECT_TRUE(first.arrivals[0]);
    // Both callbacks get the same object, so the path was turned into one texture and not one per
    // request.
    EXPECT_EQ(first.arrivals[0], second.arrivals[0]);
    EXPECT_TRUE(cancelled.arrivals.empty());
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheOnesInUse) {
    RefPtr<Texture2D> held = cache->addImage(smallPath);
    cache->addImage(largePath);
    // References waiting in the pool would make the large texture look used, so they are dropped
    // before the cleanup looks for owners.
    AutoreleasePool::getInstance()->drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey(largePath), nullptr);
    EXPECT_EQ(cache->textureForKey(smallPath), held.get());
    // With this reference gone only the cache itself holds the small texture, which counts as
    // unused, so the next cleanup takes it.
    held.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(cache->getResidentBytes(), 0u);
}

TEST_F(TextureCacheTest, PicturesAddedUnderAKeyAreFoundAndRemoved) {
    Image* shot = test::newQuadrantImage(4);
    Texture2D* texture = cache->addImage(shot, "_K_RV_SC");
    shot->release();
    ASSERT_TRUE(texture);
    EXPECT_EQ(cache->textureForKey("_K_RV_SC"), texture);
    // Replacing the key gives a new texture.
    Image* next = test::newQuadrantImage(6);
    Texture2D* replaced = cache->addImage(next, "_K_RV_SC");
    next->release();
    EXPECT_NE(replaced, texture);
    // The new picture took over the entry under the key, so the count stays at 1.
    EXPECT_EQ(cache->getTextureCount(), 1u);
    cache->reloadAllTextures();  // without a context: sizes stay, no crash
    EXPECT_EQ(replaced->getPixelsWide(), 6);
    cache->removeTextureForKey("_K_RV_SC");
    EXPECT_EQ(cache->textureForKey("_K_RV_SC"), nullptr);
    cache->addImage(smallPath);
    // Removal also works from the texture itself, without its key, and must clear the entry just
    // as fully.
    cache->removeTexture(cache->textureForKey(smallPath));
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

}  // namespace
}  // namespace stage
