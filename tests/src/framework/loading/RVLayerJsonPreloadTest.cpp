// RVLayerJsonPreload: what the scans collect (widget pictures, sheet images,
// font pages, skeleton atlases, the name filters, the atlas first-line rule),
// completions in request order after their own pictures, skeletons built
// into the data cache, failures that still complete, cancelled completions,
// and many rounds of queued preloads whose owners go away in between (run
// under the thread sanitizer in CI). The worker runs for real; the tests
// step frames until it has answered, never sleeping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "../skeleton/SkeletonFixture.h"
#include "framework/loading/RVLayerJsonPreload.h"
#include "framework/skeleton/RVSkeletonData.h"
#include "framework/skeleton/RVSkeletonDataCache.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The path goes in as it stands, with no escaping, so a quote or a backslash in it would break the
// layout. picture("a.png") gives {"path": "a.png"}.
std::string picture(const char* path) { return std::string(R"({"path": ")") + path + R"("})"; }

// The class name is written twice, on the widget and inside its options. `options` is a run of key
// and value pairs without braces. Its leading comma is added only when there are some, so
// widget("Panel", "") still gives valid JSON with an empty children list. `children` is one
// string, and callers put the commas between siblings themselves.
std::string widget(const char* classname, const std::string& options, const std::string& children = "") {
    return std::string(R"({"classname": ")") + classname + R"(", "options": {"classname": ")" + classname +
           "\"" + (options.empty() ? "" : ", " + options) + R"(}, "children": [)" + children + "]}";
}

class RVLayerJsonPreloadTest : public rvtest::SkeletonFixture {
protected:
    // The base fixture runs first because the folder and the files below are made under its root.
    // The layouts name pictures and skeleton files that this method does not write.
    void SetUp() override {
        SkeletonFixture::SetUp();
        std::filesystem::create_directories(root / "lay");
        // The property is a JSON string that holds JSON of its own. The raw literal keeps the
        // backslashes, so one parse of the layout yields the inner object as text and a second
        // parse yields the two file names.
        const std::string spine =
            R"("customProperty": "{\"JsonFile\": \"skel/hero.json\", \"AtlasFile\": \"skel/hero.atlas\"}")";
        // Five picture widgets of which only a.png should survive, and only once: the second is a
        // duplicate, "/abs.png" is absolute, "C:x.png" starts with a drive letter and "x" is a
        // single character.
        const std::string images = widget("ImageView", R"("fileNameData": )" + picture("a.png")) + ", " +
                                   widget("ImageView", R"("fileNameData": )" + picture("a.png")) + ", " +
                                   widget("ImageView", R"("fileNameData": )" + picture("/abs.png")) + ", " +
                                   widget("ImageView", R"("fileNameData": )" + picture("C:x.png")) + ", " +
                                   widget("ImageView", R"("fileNameData": )" + picture("x"));
        const std::string children =
            images + ", " +
            widget("Button", R"("normalData": )" + picture("b.png") + R"(, "pressedData": )" +
                                 picture("a_selected.png")) +
            ", " + widget("LabelBMFont", R"("fileNameData": )" + picture("font/x.fnt")) + ", " +
            widget("KPSpineView", spine);
        writeText("lay/all.json", R"({"widgetTree": )" + widget("Panel", "", children) + "}");
        // The same five pictures again, now with sheet lists, so a scan that still gathered widget
        // pictures would show a.png beside the sheet.
        writeText("lay/sheets.json", R"({"textures": ["s.plist"], "texturesPng": ["s.png"], "widgetTree": )" +
                                         widget("Panel", "", images) + "}");
        writeText("lay/first.json",
                  R"({"widgetTree": )" +
                      widget("Panel", "",
                             widget("ImageView", R"("fileNameData": )" + picture("a.png")) + ", " +
                                 widget("Button", R"("normalData": )" + picture("b.png"))) +
                      "}");
        writeText(
            "lay/second.json",
            R"({"widgetTree": )" +
                widget("Panel", "", widget("ImageView", R"("fileNameData": )" + picture("a_disabled.png"))) +
                "}");
        writeText("lay/empty.json", R"({"widgetTree": )" + widget("Panel", "") + "}");
        // p1.png is the first line, p2.png ends in a carriage return and a line feed, p3.png
        // follows two blank lines, and last.png follows a blank line but has no line feed after
        // it.
        writeText("lay/first.atlas", "p1.png\nsize: 2,2\n\np2.png\r\nsize: 2,2\n\n\np3.png\n\nlast.png");
        // The file opens with a blank line, which makes p1.png the second line and lets it count.
        writeText("lay/blank.atlas", "\np1.png\nsize: 2,2\n");
    }
    // The preloader is a singleton that outlives each test, so its queue has to run dry before the
    // skeleton data and the fixture's files go. If it stays busy, the assertion leaves this method
    // before the cleanup below.
    void TearDown() override {
        ASSERT_TRUE(runUntil([] { return !preload()->isBusy(); }));
        RVSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
        SkeletonFixture::TearDown();
    }

    static RVLayerJsonPreload* preload() { return RVLayerJsonPreload::getInstance(); }

    /// Steps frames (the worker running meanwhile) until `done`; false when it never is.
    bool runUntil(const std::function<bool()>& done) {
        // The limit is a number of frames, not a time. The condition is tested before each frame,
        // so one that already holds steps none, and the call after the loop sees the effect of the
        // last frame.
        for (int frame = 0; frame < 200000; ++frame) {
            if (done()) return true;
            // Picture decodes under way are waited for before the frame is stepped, and the yield
            // afterwards gives the worker thread a turn between frames.
            stage::TextureCache::getInstance()->waitForAsyncDecodes();
            stepFrames(1);
            std::this_thread::yield();
        }
        return done();
    }

    // This calls the parser directly on the test's thread, without the queue or the worker, so the
    // returned lists can be checked at once with no frames stepped.
    static std::unique_ptr<PreloadJsonResourceInfo> scan(const char* file) {
        auto result = std::make_unique<PreloadJsonResourceInfo>(new PreloadInfo());
        result->preloadInfo->jsonFile = file;
        RVLayerJsonPreload::parseJson(result.get());
        return result;
    }
};

TEST_F(RVLayerJsonPreloadTest, LayoutScansCollectWidgetPicturesFontPagesAndSkeletonAtlasesOnce) {
    // Two of the expected pictures are not named in the layout itself: font/x.png comes by way of
    // the font file and skel/hero.png by way of the atlas. The matcher ignores order but wants
    // exactly these five, so a second a.png would fail it.
    auto all = scan("lay/all.json");
    // a.png twice; absolute paths and one-letter names filtered.
    EXPECT_THAT(all->images,
                UnorderedElementsAre("a.png", "b.png", "a_selected.png", "font/x.png", "skel/hero.png"));
    EXPECT_THAT(all->spineFiles,
                ElementsAre(std::make_pair(std::string("skel/hero.json"), std::string("skel/hero.atlas"))));

    // Once a layout lists sheets, its widget pictures add nothing. The sheet image is taken
    // relative to the layout's folder, so "s.png" in lay/sheets.json becomes lay/s.png.
    EXPECT_THAT(scan("lay/sheets.json")->images, ElementsAre("lay/s.png"));
    // A layout that does not exist leaves the lists empty.
    EXPECT_TRUE(scan("lay/none.json")->images.empty());
}

TEST_F(RVLayerJsonPreloadTest, AddImageFiltersAndAtlasScansCountOnlyLinesAfterABlankLine) {
    PreloadJsonResourceInfo result(new PreloadInfo());
    // The cast gives the braced list a single element type; a bare nullptr beside string literals
    // would not deduce one. Only ok.png passes: the others are null, empty, one character long,
    // absolute, or start with a drive letter, and the repeated ok.png is dropped.
    for (const char* path :
         {static_cast<const char*>(nullptr), "", "a", "/etc/x.png", "C:\\x.png", "d:x", "ok.png", "ok.png"})
        result.addImage(path);
    EXPECT_THAT(result.images, ElementsAre("ok.png"));

    PreloadJsonResourceInfo atlas(new PreloadInfo());
    // The first line never counts, a carriage return is dropped, a last line without a line feed does not
    // count.
    RVLayerJsonPreload::parseAtlasFile("lay/first.atlas", &atlas);
    // Page names are relative to the atlas, hence the lay/ prefix. The second of two blank lines
    // is not taken for a page name, so p3.png still counts after them.
    EXPECT_THAT(atlas.images, ElementsAre("lay/p2.png", "lay/p3.png"));
    PreloadJsonResourceInfo blank(new PreloadInfo());
    RVLayerJsonPreload::parseAtlasFile("lay/blank.atlas", &blank);
    EXPECT_THAT(blank.images, ElementsAre("lay/p1.png"));
}

TEST_F(RVLayerJsonPreloadTest, TwoRequestsCompleteInRequestOrderEachAfterItsOwnPictures) {
    std::vector<std::string> completed;
    auto cached = [](const char* path) {
        return stage::TextureCache::getInstance()->textureForKey(path) != nullptr;
    };
    // Only the address matters: it is the key for cancelling and comes back to the completion as
    // `data`.
    int owner = 0;
    preload()->asyncPreload("lay/first.json", &owner, [&](const std::string& file, void* data) {
        EXPECT_EQ(data, &owner);
        // The pictures are checked inside the completion because the promise is about that moment.
        // A check after the loop would also pass if they arrived late.
        EXPECT_TRUE(cached("a.png") && cached("b.png"));
        completed.push_back(file);
    });
    preload()->asyncPreload("lay/second.json", &owner, [&](const std::string& file, void*) {
        EXPECT_TRUE(cached("a_disabled.png"));
        completed.push_back(file);
    });
    // No frame has been stepped yet, so both requests are still counted and neither completion ran
    // inside its asyncPreload call.
    EXPECT_EQ(preload()->getPendingCount(), 2);
    ASSERT_TRUE(runUntil([&] { return completed.size() == 2; }));
    EXPECT_THAT(completed, ElementsAre("lay/first.json", "lay/second.json"));
}

TEST_F(RVLayerJsonPreloadTest, SkeletonPreloadsBuildTheDataAfterTheAtlasPictures) {
    std::vector<std::string> heard;
    int owner = 0;
    // This request goes through the data cache and the next two straight to the preloader, yet the
    // order checked at the end spans all three.
    RVSkeletonDataCache::getInstance()->addSkeletonDataAsync(
        "skel/hero.json", "skel/hero.atlas", &owner,
        [&](const std::string& json, const std::string& atlas, void* data) {
            EXPECT_EQ(data, &owner);
            EXPECT_TRUE(stage::TextureCache::getInstance()->textureForKey("skel/hero.png"));
            EXPECT_TRUE(RVSkeletonDataCache::getInstance()->getSkeletonData("skel/hero.json"));
            heard.push_back(json + " " + atlas);
        });
    // A layout naming the skeleton builds it too; one whose pictures and files fail still completes.
    preload()->asyncPreload("lay/all.json", nullptr,
                            [&](const std::string& file, void*) { heard.push_back(file); });
    preload()->asyncPreload("lay/none.json", nullptr,
                            [&](const std::string& file, void*) { heard.push_back(file); });
    ASSERT_TRUE(runUntil([&] { return heard.size() == 3; }));
    EXPECT_THAT(heard, ElementsAre("skel/hero.json skel/hero.atlas", "lay/all.json", "lay/none.json"));
}

// The cancelled layout is queued ahead of the empty one. Completions run in request order, so once
// the empty one has completed, the turn of the first has passed and cancelledRan can no longer
// change.
TEST_F(RVLayerJsonPreloadTest, ALayoutWithoutPicturesCompletesAndCancelledCompletionsNeverRun) {
    bool emptyDone = false;
    bool cancelledRan = false;
    int owner = 0;
    preload()->asyncPreload("lay/first.json", &owner,
                            [&](const std::string&, void*) { cancelledRan = true; });
    preload()->asyncPreload("lay/empty.json", nullptr, [&](const std::string&, void*) { emptyDone = true; });
    preload()->cancelPreload(&owner);
    ASSERT_TRUE(runUntil([&] { return emptyDone; }));
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(preload()->isBusy());
}

// One owner per round, like a scene: it cancels its completions when it goes.
class PreloadOwner : public stage::Ref {
public:
    // Owners are known by address in a set that belongs to the test, so the set has to outlive
    // them.
    explicit PreloadOwner(std::set<void*>& liveOwners) : live(liveOwners) { live.insert(this); }
    // The address leaves the set before the cancel, so a completion that still ran during or after
    // it would find its owner missing and be counted as a failure.
    ~PreloadOwner() override {
        live.erase(this);
        RVLayerJsonPreload::getInstance()->cancelPreload(this);
    }
    std::set<void*>& live;
    int completed = 0;
};

TEST_F(RVLayerJsonPreloadTest, TwoHundredRoundsOfQueuedPreloadsWithOwnersLeavingInBetween) {
    std::set<void*> live;
    int completedForGoneOwners = 0;
    for (int round = 0; round < 200; ++round) {
        auto* owner = new PreloadOwner(live);
        // The set is asked about `data` before the owner is touched, because the captured pointer
        // may dangle by then. A late completion is counted instead of reading freed memory.
        auto done = [&, owner](const std::string&, void* data) {
            if (live.count(data) == 0) {
                ++completedForGoneOwners;
                return;
            }
            ++owner->completed;
        };
        preload()->asyncPreload("lay/first.json", owner, done);
        // Rounds 0, 3, 6 and so on queue the full layout, the others one without pictures, so the
        // queue holds both slow and immediate work.
        preload()->asyncPreload(round % 3 == 0 ? "lay/all.json" : "lay/empty.json", owner, done);
        preload()->asyncPreloadSpine("skel/hero.json", "skel/hero.atlas", owner, done);
        director()->replaceScene(stage::Scene::create());
        // Between 0 and 3 frames pass before the owner may leave. Even rounds step 0 or 2 and odd
        // rounds 1 or 3, so the even rounds drop owners both before any frame and partway through
        // loading.
        stepFrames(round % 4);
        if (round % 2 == 0) {
            owner->release();  // the scene goes away mid-load
        } else {
            // Odd rounds keep the owner until its three requests have completed, so the run also
            // proves that completions reach owners that stay.
            ASSERT_TRUE(runUntil([&] { return owner->completed == 3; }));
            owner->release();
        }
        // In rounds 0, 50, 100 and 150 unused skeleton data is dropped, so later rounds may have
        // to build it again instead of finding it cached.
        if (round % 50 == 0) RVSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    }
    // The last round is odd and waits for its own requests, but work cancelled in earlier rounds
    // must have left the queue as well before the counts are read.
    ASSERT_TRUE(runUntil([] { return !preload()->isBusy(); }));
    EXPECT_EQ(completedForGoneOwners, 0);
    EXPECT_TRUE(live.empty());
    EXPECT_EQ(preload()->getPendingCount(), 0);
}

}  // namespace
