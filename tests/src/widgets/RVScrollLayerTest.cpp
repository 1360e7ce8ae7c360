// RVScrollLayer: layout, page counts, paged turns and snaps, free flings,
// overshoot, rubber band and bounce, lazy loading, clicks and selection,
// hold-to-drag, pause, scroll buttons, the page indicator and sub-node
// layouts; all driven by touches through the dispatcher on the manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/nodes/RVSprite.h"
#include "src/framework/nodes/RVNodeFixture.h"
#include "stage/base/RefPtr.h"
#include "stage/input/Touch.h"
#include "stage/nodes/LayerGradient.h"
#include "support/Matchers.h"
#include "widgets/RVHScrollLayer.h"
#include "widgets/RVTrackBar.h"
#include "widgets/RVVScrollLayer.h"

namespace {

using stage::Point;
using stage::Rect;

/// The scroll layer's events.
class ScrollRecorder : public stage::Ref {
public:
    // Clicks are told apart by node tag, which the layer sets to the item's index in the strip.
    void click(stage::Node* node, void*) { clicks.push_back(node->getTag()); }
    void pageChanged(stage::Node*, int newPage, int oldPage) { pages.emplace_back(newPage, oldPage); }
    void stopped(stage::Node*) { ++stops; }
    // Records the attempt even when it is refused. The returned value decides whether the layer
    // starts the drag.
    bool dragBegan(stage::Node* node, void*) {
        dragBegins.push_back(node->getTag());
        return allowDrag;
    }
    void dragMoving(stage::Node*, void*) { ++dragMoves; }
    void dragEnded(stage::Node* node, void*) { dragEnds.push_back(node->getTag()); }
    void button(stage::Node* node, void*) { buttons.push_back(node->getTag()); }

    std::vector<int> clicks;
    // Pairs of new page and old page, in that order.
    std::vector<std::pair<int, int>> pages;
    int stops = 0;
    std::vector<int> dragBegins;
    int dragMoves = 0;
    std::vector<int> dragEnds;
    std::vector<int> buttons;
    bool allowDrag = true;
};

// The window: 400 x 200 at (0, 100); items 200 x 200 (two per page).
const Rect kWindow(0, 100, 400, 200);
constexpr float kItem = 200;

class RVScrollLayerTest : public rvtest::RVNodeFixture {
protected:
    /// `count` items of "a.png" (lazy ones not loaded); not yet on the stage.
    static stage::Vector<RVScrollItem*> makeItems(int count, bool withoutLoad = false) {
        std::vector<std::string> files(static_cast<size_t>(count), "a.png");
        // Each item starts at x 0 and the window's middle height, 200. The layer spreads them
        // along its own axis later.
        return RVScrollItem::itemsSpriteWithFileVector(files, withoutLoad, 0, kWindow.getMidY(), 1, kItem,
                                                       kItem);
    }

    RVScrollLayer* addLayer(bool horizontal, int count, bool paged = true, bool lazy = false) {
        // The casts are needed because the two branches have different pointer types, and a
        // conditional expression finds no common base by itself.
        RVScrollLayer* layer = horizontal ? static_cast<RVScrollLayer*>(RVHScrollLayer::create())
                                          : static_cast<RVScrollLayer*>(RVVScrollLayer::create());
        layer->setPaged(paged);
        stage::Vector<RVScrollItem*> items = makeItems(count, lazy);
        if (!horizontal) {
            // The factory left x at 0 and a vertical layer places its items only along y, so they
            // are centred across the window here.
            for (RVScrollItem* item : items) item->getContentNode()->setPositionX(kWindow.getMidX());
        }
        // The order matters: paging is chosen before the items go in, and the callbacks are set
        // before the layer enters the scene, since entering already shows a page.
        layer->initWithItems(items, kWindow, nullptr, lazy, &events, rvtouch_selector(ScrollRecorder::click),
                             255, stage::Color3B::WHITE, true, false, false, 0, false);
        layer->setOnPageChange(&events, rvpagechange_selector(ScrollRecorder::pageChanged));
        layer->setOnScrollStoped(&events, rvscrollstoped_selector(ScrollRecorder::stopped));
        scene->addChild(layer);
        events.stops = 0;  // entering showed the first page, which reports a stop
        return layer;
    }

    /// A one-move drag from `from` by `by`, lasting `ms` milliseconds.
    void drag(const Point& from, const Point& by, int64_t ms) {
        // The time passes between the touch and its single move, so the whole distance arrives at
        // once and the release sees a drag of `ms` milliseconds. That duration decides between a
        // fling and a slow release.
        begin(1, from);
        stepMicros(ms * 1000);
        move(1, from + by);
        end(1, from + by);
    }
    // Two frames more than the time needs, so an animation of that length has surely ended: 0.3 s
    // gives 18 + 2 = 20 frames.
    void settle(float seconds) { stepFrames(static_cast<int>(seconds * 60) + 2); }

    // The strip's position along its scroll axis, so one test body can serve both directions.
    static float axis(RVScrollLayer* layer) {
        return layer->isHScrollbox() ? layer->getPositionX() : layer->getPositionY();
    }

    ScrollRecorder events;
};

TEST_F(RVScrollLayerTest, ItemsAreLaidOutAlongTheStripWithAndWithoutSpacing) {
    // The layers of this test never enter the scene: initWithItems alone must produce the layout,
    // the length and the range.
    RVHScrollLayer* h = RVHScrollLayer::create();
    h->initWithItems(makeItems(3), kWindow, nullptr, false, nullptr, nullptr, 255, stage::Color3B::WHITE,
                     false, false, false, 0, false);
    // Without spacing the anchor (0.5) is kept: centres at 100, 300, 500.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(h->getItem(i)->getContentNode()->getPositionX(), 100 + 200 * i);
    EXPECT_FLOAT_EQ(h->getContentWidth(), 600);
    EXPECT_EQ(h->getItem(2)->getContentNode()->getTag(), 2);

    RVHScrollLayer* spaced = RVHScrollLayer::create();
    spaced->initWithItems(makeItems(3), kWindow, nullptr, false, nullptr, nullptr, 255, stage::Color3B::WHITE,
                          false, false, false, 10, false);
    for (int i = 0; i < 3; ++i) {
        stage::Node* node = spaced->getItem(i)->getContentNode();
        // With spacing the anchor moves to the item's leading edge, so positions are edges and not
        // centres: 0, 210, 420.
        EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(node->getPositionX(), 210 * i);
    }
    // The gap after the last item counts too: 3 x (200 + 10) = 630.
    EXPECT_FLOAT_EQ(spaced->getContentWidth(), 630);

    RVVScrollLayer* v = RVVScrollLayer::create();
    v->initWithItems(makeItems(3), kWindow, nullptr, false, nullptr, nullptr, 255, stage::Color3B::WHITE,
                     false, false, false, 10, false);
    // From the top (y = 300) down, anchor y 1: tops at 300, 90, -120.
    for (int i = 0; i < 3; ++i) {
        stage::Node* node = v->getItem(i)->getContentNode();
        EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 1);
        EXPECT_FLOAT_EQ(node->getPositionY(), 300 - 210 * i);
    }
    EXPECT_FLOAT_EQ(v->getContentHeight(), 630);
    // A vertical strip moves up to show later items, so its range is positive: 0 to 630 - 200 =
    // 430. The horizontal one moves left, from 0 down to 400 - 600 = -200.
    EXPECT_FLOAT_EQ(v->getMinPosition(), 0);
    EXPECT_FLOAT_EQ(v->getMaxPosition(), 430);
    EXPECT_FLOAT_EQ(h->getMinPosition(), -200);
    EXPECT_FLOAT_EQ(h->getMaxPosition(), 0);

    RVHScrollLayer* empty = RVHScrollLayer::create();
    // An empty list is refused, and the layer then reports no pages.
    EXPECT_FALSE(empty->initWithItems({}, kWindow, nullptr, false, nullptr, nullptr, 255,
                                      stage::Color3B::WHITE, false, false, false, 0, false));
    EXPECT_EQ(empty->getPageCount(), 0);
}

TEST_F(RVScrollLayerTest, LayerItemsArePlacedByTheirOriginAndCanTakeTheWholeTouchAreaAcross) {
    for (bool itemTouchRects : {true, false}) {
        SCOPED_TRACE(itemTouchRects);
        std::vector<std::string> files(4, "a.png");
        // Each sprite at (100, 200) inside its own layer.
        stage::Vector<RVScrollItem*> items =
            RVScrollItem::itemsLayerWithFileVector(files, false, 100, 200, 1, kItem, kItem);
        ASSERT_EQ(items.size(), 4u);
        ASSERT_EQ(RVBase::nodeRVInstanceType(items.at(0)->getContentNode()), RVBase::kRVInstanceLayer);
        RVHScrollLayer* layer = RVHScrollLayer::create();
        layer->initWithItems(items, kWindow, nullptr, false, &events, rvtouch_selector(ScrollRecorder::click),
                             255, stage::Color3B::WHITE, true, itemTouchRects, false, 0, false);
        scene->addChild(layer);
        // A layer item is placed by its left edge, so item 1 sits at 200, where a sprite item
        // would have its centre at 300.
        EXPECT_FLOAT_EQ(layer->getItem(1)->getContentNode()->getPositionX(), 200);

        // The picture is 40 x 20 around (100, 200), so the tap at (150, 280) misses it but lies
        // within the item's 200 points of width. With item touch rectangles it clicks, without
        // them only the tap on the picture does.
        events.clicks.clear();
        tap(1, Point(150, 280));  // above item 0's picture, inside the touch area
        tap(1, Point(100, 200));  // on item 0's picture
        // The strip moves by -400, which brings item 2 from 400 to 0, under the same point that
        // belonged to item 0.
        layer->showPage(1, true, false);
        tap(1, Point(150, 280));  // item 2 now lies there
        if (itemTouchRects) {
            EXPECT_EQ(events.clicks, std::vector<int>({0, 0, 2}));
        } else {
            EXPECT_EQ(events.clicks, std::vector<int>({0}));
        }
        // Without this the next round's taps could still reach this layer and add clicks.
        layer->removeFromParent();
    }
}

TEST_F(RVScrollLayerTest, FolderFactoriesMakeOneSortedItemPerPicture) {
    namespace fs = std::filesystem;
    stage::FileUtils* files = stage::FileUtils::getInstance();
    // FileUtils is shared by all tests, so the writable path is kept here and put back at the end.
    const std::string savedWritable = files->getWritablePath();
    fs::path writable = fs::path(stage::test::scratchFolder()) / "widgets-writable";
    fs::path folder = writable / "items";
    fs::create_directories(folder);
    // Written in reverse order of name, so that the sorted result cannot come from the order of
    // creation. The two sizes tell the pictures apart.
    writePicture(folder / "2.png", rvtest::kBSize);
    writePicture(folder / "1.png", rvtest::kASize);
    { std::ofstream(folder / "notes.txt") << "not a picture"; }
    files->setWritablePathForTests(writable.string() + "/");

    stage::Vector<RVScrollItem*> sprites =
        RVScrollItem::itemsSpriteWithFolder(folder.string(), false, 5, 6, 2, 100, 80);
    // Two items from three files: the text file is passed over.
    ASSERT_EQ(sprites.size(), 2u);
    auto* first = dynamic_cast<RVSprite*>(sprites.at(0)->getContentNode());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getSpriteFileName(), (folder / "1.png").string());
    EXPECT_EQ(first->getContentSize(), rvtest::kASize);
    EXPECT_EQ(sprites.at(1)->getContentNode()->getTag(), 1);
    EXPECT_FLOAT_EQ(first->getScale(), 2);
    EXPECT_THAT(first->getPosition(), stage::test::PointNear(Point(5, 6), 1e-4));
    EXPECT_FLOAT_EQ(sprites.at(1)->getWidth(), 100);

    stage::Vector<RVScrollItem*> layers =
        RVScrollItem::itemsLayerWithFolder(folder.string(), true, 5, 6, 1, 100, 80);
    ASSERT_EQ(layers.size(), 2u);
    stage::Node* wrapper = layers.at(1)->getContentNode();
    // The layer variant wraps each picture in a node of its own, and the given position goes to
    // the inner sprite. The sprite stays unloaded because withoutLoad is true.
    ASSERT_EQ(wrapper->getChildrenCount(), 1u);
    auto* inner = dynamic_cast<RVSprite*>(wrapper->getChildren().at(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->isSpriteLoaded());
    EXPECT_THAT(inner->getPosition(), stage::test::PointNear(Point(5, 6), 1e-4));
    files->setWritablePathForTests(savedWritable);
}

TEST_F(RVScrollLayerTest, PageCountRoundsUpOnlyBeyondFivePercentOfAView) {
    // The window is 400 wide, so the tolerance is 20 points. A strip of 2.04 views is 816 long, 16
    // over two pages, and stays at 2; one of 2.06 views is 824 long, 24 over, and gets a third
    // page. Anything shorter than a view still counts as one page.
    struct Case {
        float views;
        float pages;
    } cases[] = {{2.04f, 2}, {2.06f, 3}, {1.0f, 1}, {0.5f, 1}, {3.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.views);
        RVHScrollLayer* layer = RVHScrollLayer::create();
        stage::Vector<RVScrollItem*> items;
        // A single item as long as the whole strip sets the length directly, without having to add
        // up item widths.
        items.pushBack(RVScrollItem::create(RVSprite::create("a.png"), c.views * kWindow.size.width, 10));
        layer->initWithItems(items, kWindow, nullptr, false, nullptr, nullptr, 255, stage::Color3B::WHITE,
                             false, false, false, 0, false);
        EXPECT_EQ(layer->getPageCount(), c.pages);
    }
}

// One case per axis: the same finger movement along the strip's forward direction.
struct AxisCase {
    bool horizontal;
    // The finger moves left for a horizontal strip and up for a vertical one.
    Point forward;  // a unit finger movement that shows the next page
};

class RVScrollLayerPagedTest : public RVScrollLayerTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(RVScrollLayerPagedTest, DragOf120TurnsWithABounceMoveAnd90SnapsBack) {
    const AxisCase& c = GetParam();
    // Items are 200 points along both axes, but the window is 400 wide and only 200 high. So two
    // items share a page across, and each item is a page of its own down.
    RVScrollLayer* layer = addLayer(c.horizontal, 10);  // 5 pages across, 10 down
    ASSERT_EQ(layer->getPageCount(), c.horizontal ? 5 : 10);
    // The sign differs by axis: the horizontal strip goes left to -400, the vertical one goes up
    // to 200.
    const float pageStep = c.horizontal ? -400 : 200;  // the position of page 1
    const Point start = c.horizontal ? Point(300, 200) : Point(200, 150);

    drag(start, c.forward * 120, 100);
    EXPECT_EQ(layer->getCurrentPage(), 1);
    ASSERT_EQ(events.pages.size(), 1u);
    // The page changes at the release, while the strip is still moving. The stop is reported only
    // once it has arrived.
    EXPECT_EQ(events.pages[0], std::make_pair(1, 0));
    EXPECT_NE(layer->getActionByTag(RVScrollLayer::kScrollActionTag), nullptr);
    EXPECT_EQ(events.stops, 0);
    stepFrames(9);  // 0.15 s: still on the way
    EXPECT_NE(axis(layer), pageStep);
    // 19 frames in all, about 0.32 s, are enough for the turn to finish.
    stepFrames(10);
    EXPECT_FLOAT_EQ(axis(layer), pageStep);
    EXPECT_EQ(events.stops, 1);

    // 90 points back towards page 0 is not enough: the strip snaps back to page 1.
    drag(start, c.forward * -90, 100);
    EXPECT_EQ(layer->getCurrentPage(), 1);
    EXPECT_EQ(events.pages.size(), 1u);
    // Nothing has moved since the release, so the strip is still 90 points off page 1: -400 + 90 =
    // -310 across, 200 - 90 = 110 down.
    EXPECT_FLOAT_EQ(axis(layer), pageStep - (c.horizontal ? -90 : 90));
    settle(0.3f);
    EXPECT_FLOAT_EQ(axis(layer), pageStep);
    // A snap back reports a stop like a turn does, though no page change was reported.
    EXPECT_EQ(events.stops, 2);
}

INSTANTIATE_TEST_SUITE_P(Axes, RVScrollLayerPagedTest,
                         ::testing::Values(AxisCase{true, Point(-1, 0)}, AxisCase{false, Point(0, 1)}),
                         [](const ::testing::TestParamInfo<AxisCase>& axisInfo) {
                             // Gives the two runs readable names in place of 0 and 1.
                             return axisInfo.param.horizontal ? "Horizontal" : "Vertical";
                         });

TEST_F(RVScrollLayerTest, PagesWrapWithScrollingOffAndClampWithItOn) {
    RVScrollLayer* layer = addLayer(true, 10);
    // Ten items make pages 0 to 4. With page scrolling on, -1 is held at 0 and 7 at 4, whose
    // position is 4 x -400 = -1600.
    layer->showPage(-1, true, false);
    EXPECT_EQ(layer->getCurrentPage(), 0);
    layer->showPage(7, true, false);
    EXPECT_EQ(layer->getCurrentPage(), 4);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -1600);

    // From here on stepping past an end wraps: from page 4 to 0, and back from 0 to 4.
    layer->setIsPageScrollAni(false);
    layer->showNextPage();  // beyond the last page: back to the first
    EXPECT_EQ(layer->getCurrentPage(), 0);
    layer->showPrevPage();
    EXPECT_EQ(layer->getCurrentPage(), 4);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -1600);  // jumps, no animation
    layer->updateScrollPosition(-200, 100);         // a release does nothing with scrolling off
    EXPECT_EQ(layer->getCurrentPage(), 4);
}

// The glide is the drag distance times 200 / ms in whole numbers. For 60 ms that is 200 / 60 = 3,
// so -60 + 3 x -60 = -240. From 201 ms on the factor is 0 and the strip stays where the finger
// left it.
TEST_F(RVScrollLayerTest, FreeFlingGlidesByTheIntegerFactorOfItsDuration) {
    struct Case {
        int64_t ms;
        float expected;  // release at -60, plus (200 / ms) x -60
    } cases[] = {{200, -120}, {60, -240}, {250, -60}, {400, -60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // 20 items are 4000 long in a 400 window, which gives the range of 3600. It is wide enough
        // that no case here meets an end.
        RVScrollLayer* layer = addLayer(true, 20, false);  // range [-3600, 0]
        drag(Point(300, 200), Point(-60, 0), c.ms);
        EXPECT_FLOAT_EQ(layer->getPositionX(), -60);
        settle(0.3f);
        EXPECT_FLOAT_EQ(layer->getPositionX(), c.expected);
        // addLayer sets the count back to 0, so each round expects exactly one stop, also where
        // nothing glides.
        EXPECT_EQ(events.stops, 1);
        layer->removeFromParent();
    }
}

TEST_F(RVScrollLayerTest, ZeroDurationFlingCountsAsOneMillisecondAndSettlesOnTheEnd) {
    RVScrollLayer* layer = addLayer(true, 20, false);
    layer->setPositionX(-1000);
    // The release is called directly with a duration of 0, which would be a division by zero if it
    // were not raised to 1. The aim is then -1000 - 8000 = -9000, cut to 50 points beyond the end.
    layer->updateScrollPosition(-40, 0);  // 200 x -40 aims far beyond the end
    float lowest = 0;
    // Stepping frame by frame keeps the lowest position, which the final position alone would not
    // show.
    for (int i = 0; i < 30; ++i) {
        stepFrames(1);
        lowest = std::min(lowest, layer->getPositionX());
    }
    EXPECT_NEAR(lowest, -3650, 0.01);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -3600);
}

TEST_F(RVScrollLayerTest, FlingPastTheEndOvershootsBy50ThenSettlesOnTheEnd) {
    for (bool limited : {false, true}) {
        SCOPED_TRACE(limited);
        RVScrollLayer* layer = addLayer(true, 20, false);
        // Limiting the scroll with no extra room at either end removes the overshoot: the strip
        // goes straight to -3600.
        if (limited) layer->setLimitScroll(true, 0, 0);
        layer->setPositionX(-3500);
        // Counted from here, so that only the stop of the fling is checked.
        int stopsBefore = events.stops;
        drag(Point(300, 200), Point(-60, 0), 60);  // release at -3560, aims at -3740
        float lowest = 0;
        for (int i = 0; i < 30; ++i) {
            stepFrames(1);
            lowest = std::min(lowest, layer->getPositionX());
            // After 13 frames, about 0.22 s, no stop may have been reported yet.
            if (i == 12) {
                EXPECT_EQ(events.stops, stopsBefore);  // still on the way
            }
        }
        EXPECT_NEAR(lowest, limited ? -3600 : -3650, 0.01);
        EXPECT_FLOAT_EQ(layer->getPositionX(), -3600);
        // Gliding out and coming back are two movements but report a single stop.
        EXPECT_EQ(events.stops, stopsBefore + 1);
        layer->removeFromParent();
    }
}

TEST_F(RVScrollLayerTest, RubberBandHalvesTheMoveAt50BeyondTheEdgeAndReleaseBouncesBack) {
    RVScrollLayer* layer = addLayer(true, 20, false);
    begin(1, Point(100, 200));
    // The damping depends on how far out the strip was before the move. At the edge that is 0, so
    // the factor 50 / (50 + 0) is 1 and the whole move counts.
    move(1, Point(150, 200));  // from the edge: the full 50
    EXPECT_FLOAT_EQ(layer->getPositionX(), 50);
    move(1, Point(160, 200));  // 50 beyond: 10 x 50 / (50 + 50)
    EXPECT_FLOAT_EQ(layer->getPositionX(), 55);
    // At 400 ms the factor 200 / 400 is 0, so what follows is only the bounce.
    stepMicros(400000);  // a slow release: no fling
    end(1, Point(160, 200));
    // Outside the range the release starts a bounce, and the stop waits for its end.
    EXPECT_EQ(events.stops, 0);
    settle(0.2f);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    EXPECT_EQ(events.stops, 1);

    // A release inside the range stops at once and nothing moves.
    drag(Point(300, 200), Point(-20, 0), 500);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -20);
    EXPECT_EQ(events.stops, 2);

    // A new touch stops a running glide under the finger.
    drag(Point(300, 200), Point(-60, 0), 60);
    // The drag took 60 ms, so the strip is gliding with a factor of 3 and three frames later is
    // still on its way.
    stepFrames(3);
    float underFinger = layer->getPositionX();
    begin(1, Point(300, 200));
    // Half a second under a resting finger: a glide that was still running would have changed the
    // position by then.
    stepFrames(30);
    EXPECT_FLOAT_EQ(layer->getPositionX(), underFinger);
    end(1, Point(300, 200));
}

TEST_F(RVScrollLayerTest, LimitedScrollHasNoRubberBand) {
    RVScrollLayer* layer = addLayer(true, 20, false);
    layer->setLimitScroll(true, 30, 0);  // may go 30 past the start
    begin(1, Point(100, 200));
    move(1, Point(200, 200));
    // The finger moved 100 points, and the strip follows undamped up to the 30 allowed and no
    // further.
    EXPECT_FLOAT_EQ(layer->getPositionX(), 30);
    end(1, Point(200, 200));
    layer->setLimitScroll(false, 0, 0);
    // Switching the limit off empties the custom range, here seen by its width of 0.
    EXPECT_EQ(layer->getCustomizeMoveAbleRect().size.width, 0);
}

TEST_F(RVScrollLayerTest, LazyLoadingOnPage2Of5LoadsAndShowsPages1To3) {
    RVScrollLayer* layer = addLayer(true, 10, true, true);
    // Entering the stage loaded page 0 and its neighbour (items 0 to 3).
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Two items share a page, so pages 0 and 1 hold items 0 to 3. Page 0 has no neighbour
        // before it.
        EXPECT_EQ(layer->getItem(i)->getContentNode()->isVisible(), i <= 3);
    }
    layer->showPage(2, false, false);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        auto* sprite = static_cast<RVSprite*>(layer->getItem(i)->getContentNode());
        // Pages 1 to 3 hold items 2 to 7. Items 0 and 1 are hidden again but stay loaded from the
        // first showing, so the loaded check has no lower bound.
        bool inRange = i >= 2 && i <= 7;
        EXPECT_EQ(sprite->isVisible(), inRange);
        // Hidden items keep what they had loaded.
        EXPECT_EQ(sprite->isSpriteLoaded(), i <= 7);
    }
    EXPECT_FLOAT_EQ(layer->getPositionX(), -800);
    EXPECT_EQ(layer->getCurrentPageFirstItem(), 4);

    layer->showPageAndHideOther(4);
    // Here the neighbours are not shown as well: only items 8 and 9, those of page 4, stay
    // visible.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(layer->getItem(i)->getContentNode()->isVisible(), i >= 8);
}

TEST_F(RVScrollLayerTest, ClicksOutsideTheTouchAreaAreIgnoredAndSelectionMoves) {
    RVScrollLayer* layer = addLayer(true, 10);
    tap(2, Point(300, 200));  // item 1 at x 300
    ASSERT_EQ(events.clicks, std::vector<int>({1}));
    // Item 2 (x 500) lies outside the window: its touch does not click.
    layer->getItem(2)->getContentNode()->setPositionX(380);
    // The touch area now ends at x 350, while the moved picture spans 360 to 400. The tap hits the
    // picture, so only the area can turn it away.
    layer->setTouchRect(Rect(0, 100, 350, 200));
    tap(3, Point(380, 200));
    EXPECT_EQ(events.clicks.size(), 1u);
    // A drag beyond 15 points is no click.
    drag(Point(300, 200), Point(-40, 0), 100);
    EXPECT_EQ(events.clicks.size(), 1u);

    layer->setSelectedItem(1);
    layer->setSelectedItem(3);
    EXPECT_FALSE(layer->getItem(1)->getContentRVBase()->getIsSelected());
    EXPECT_TRUE(layer->getItem(3)->getContentRVBase()->getIsSelected());
    EXPECT_EQ(layer->getPreSelectedItem(), 1);
    // An index past the end is stored as it is. getSelectedItem returns 42 although no such item
    // exists, so a caller has to be ready for a null item.
    layer->setSelectedItem(42);  // selects nothing, deselects 3
    EXPECT_FALSE(layer->getItem(3)->getContentRVBase()->getIsSelected());
    EXPECT_EQ(layer->getSelectedItem(), 42);
    EXPECT_EQ(layer->getItem(42), nullptr);
}

TEST_F(RVScrollLayerTest, SelectedSuffixSwitchesTheItemPicture) {
    RVHScrollLayer* layer = RVHScrollLayer::create();
    // Set before initWithItems, as the items go in afterwards.
    layer->setSpriteItemSelectedSuffix("_selected", "");
    layer->initWithItems(makeItems(3), kWindow, nullptr, false, nullptr, nullptr, 180,
                         stage::Color3B(1, 2, 3), true, false, false, 0, false);
    scene->addChild(layer);
    auto* sprite = static_cast<RVSprite*>(layer->getItem(2)->getContentNode());
    // The opacity and colour given to initWithItems reach the sprites themselves, and their touch
    // priority follows the layer's, one lower.
    EXPECT_EQ(sprite->selectedOpacity, 180);
    EXPECT_EQ(sprite->selectedColor, stage::Color3B(1, 2, 3));
    EXPECT_EQ(sprite->touchPriority, layer->touchPriority - 1);
    layer->setSelectedItem(2);
    EXPECT_EQ(sprite->getSpriteFileName(), "a_selected.png");
    // Selecting another item also gives the former one its plain picture back.
    layer->setSelectedItem(0);
    EXPECT_EQ(sprite->getSpriteFileName(), "a.png");
}

class RVScrollLayerDragTest : public RVScrollLayerTest {
protected:
    // A horizontal layer with item dragging on, the last argument of initWithItems. The items
    // report their touches to the layer, and the layer turns them into the drag events the
    // recorder sees.
    RVScrollLayer* addDraggable() {
        RVHScrollLayer* layer = RVHScrollLayer::create();
        stage::Vector<RVScrollItem*> items = makeItems(10);
        layer->initWithItems(items, kWindow, nullptr, false, &events, rvtouch_selector(ScrollRecorder::click),
                             255, stage::Color3B::WHITE, true, false, false, 0, true);
        for (RVScrollItem* item : items) {
            // The layer needs all three of these: the touch starts the hold, the moves carry the
            // item or cancel the hold, and the end closes the drag.
            RVBase* base = item->getContentRVBase();
            base->setOnTouchAble(layer, rvtouch_selector(RVScrollLayer::onItemTouchAble));
            base->setOnMoving(layer, rvtouch_selector(RVScrollLayer::onItemMoving));
            base->setOnTouchEnded(layer, rvtouch_selector(RVScrollLayer::onItemTouchEnded));
        }
        layer->setOnDragBegan(&events, rvquery_selector(ScrollRecorder::dragBegan));
        layer->setOnDragMoving(&events, rvtouch_selector(ScrollRecorder::dragMoving));
        layer->setOnDragEnded(&events, rvtouch_selector(ScrollRecorder::dragEnded));
        scene->addChild(layer);
        return layer;
    }
};

TEST_F(RVScrollLayerDragTest, HoldOf300MsStartsAnItemDragAndTheStripStaysStill) {
    RVScrollLayer* layer = addDraggable();
    stage::Node* item = layer->getItem(1)->getContentNode();
    const Point itemStart = item->getPosition();
    begin(1, Point(300, 200));
    stepFrames(17);  // 0.283 s
    EXPECT_TRUE(events.dragBegins.empty());
    // 19 frames are about 0.317 s, so the 0.3 s hold is passed within these two.
    stepFrames(2);
    ASSERT_EQ(events.dragBegins, std::vector<int>({1}));
    EXPECT_TRUE(layer->isItemDragging());

    move(1, Point(260, 240));
    // The item follows the finger on both axes, also across the strip, while the strip itself
    // stays at 0.
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    EXPECT_THAT(item->getPosition(), stage::test::PointNear(itemStart + Point(-40, 40), 1e-3));
    EXPECT_EQ(events.dragMoves, 1);
    end(1, Point(260, 240));
    EXPECT_EQ(events.dragEnds, std::vector<int>({1}));
    settle(0.3f);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);  // the release did not scroll
    // After the drag the strip may move again along its own axis only.
    EXPECT_TRUE(layer->isMoveAbleX());
    EXPECT_FALSE(layer->isMoveAbleY());

    // A refused drag start leaves the strip scrollable.
    events.allowDrag = false;
    begin(1, Point(300, 200));
    // 20 frames are 0.333 s, so the hold has been reached and the recorder has said no. The move
    // that follows then scrolls.
    stepFrames(20);
    EXPECT_FALSE(layer->isItemDragging());
    move(1, Point(280, 200));
    EXPECT_FLOAT_EQ(layer->getPositionX(), -20);
    end(1, Point(280, 200));
}

TEST_F(RVScrollLayerDragTest, MovingElevenPointsBeforeTheHoldScrollsInstead) {
    RVScrollLayer* layer = addDraggable();
    stage::Node* item = layer->getItem(1)->getContentNode();
    const Point itemStart = item->getPosition();
    begin(1, Point(300, 200));
    stepFrames(6);
    move(1, Point(289, 200));
    // 26 frames in all, well past the hold time, and still no drag: the 11 points moved earlier
    // have ended the wait for it.
    stepFrames(20);
    EXPECT_TRUE(events.dragBegins.empty());
    EXPECT_FALSE(layer->isItemDragging());
    EXPECT_FLOAT_EQ(layer->getPositionX(), -11);
    // The item's position inside the strip is unchanged, because the -11 belongs to the layer.
    EXPECT_THAT(item->getPosition(), stage::test::PointNear(itemStart, 1e-3));  // moved with the strip only
    end(1, Point(289, 200));
    EXPECT_TRUE(events.dragEnds.empty());
}

TEST_F(RVScrollLayerTest, PausedScrollIgnoresDragsUntilAFifthOfASecondAfterResume) {
    RVScrollLayer* layer = addLayer(true, 10, false);
    layer->pauseScroll();
    drag(Point(300, 200), Point(-50, 0), 100);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    layer->resumeScroll();
    // Resuming takes effect only after a delay, so the layer is still paused right after the call.
    EXPECT_TRUE(layer->isScrollPaused());
    begin(1, Point(300, 200));  // a touch in between must not keep the layer paused
    end(1, Point(300, 200));
    stepFrames(7);
    EXPECT_FALSE(layer->isScrollPaused());
    // 500 ms make a slow release, so the strip stays at the -50 of the finger and no glide blurs
    // the check.
    drag(Point(300, 200), Point(-50, 0), 500);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -50);
}

TEST_F(RVScrollLayerTest, ScrollButtonsFollowThePositionAndTurnPages) {
    RVScrollLayer* layer = addLayer(true, 6);  // 3 pages
    // The left button gets position (0, 0), which means the default place at the window's edge,
    // and the right one an explicit (700, 600).
    ASSERT_TRUE(layer->showScrollButton("a.png", "b.png", 1, nullptr, nullptr, 0, 0, 700, 600, &events,
                                        rvtouch_selector(ScrollRecorder::button)));
    // Held by the test, because removeScrollButton drops the buttons and the left one is looked at
    // afterwards.
    stage::RefPtr<RVSprite> left(layer->getScrollButtonLeft());
    stage::RefPtr<RVSprite> right(layer->getScrollButtonRight());
    // The buttons hang on the layer's parent, not on the layer, so they do not scroll along with
    // the strip.
    EXPECT_EQ(left->getParent(), scene);
    EXPECT_EQ(left->getLocalZOrder(), 9999);
    // x 20 is half the picture's width of 40, which puts its left edge on the window's edge, and y
    // 200 is the window's middle.
    EXPECT_THAT(left->getPosition(),
                stage::test::PointNear(Point(20, 200), 1e-3));  // placed at the window's edge
    EXPECT_THAT(right->getPosition(), stage::test::PointNear(Point(700, 600), 1e-3));
    // On the first page there is nothing to the left, so that button is hidden.
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());

    tap(1, Point(700, 600));
    // One tap does both: the page turns and the callback gets the button's tag.
    EXPECT_EQ(events.buttons, std::vector<int>({RVScrollLayer::kScrollButtonRightTag}));
    EXPECT_EQ(layer->getCurrentPage(), 1);
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
    layer->showLast(true, false);
    EXPECT_FALSE(right->isVisible());

    layer->setVisible(false);
    EXPECT_FALSE(left->isVisible());
    layer->setVisible(true);
    EXPECT_TRUE(left->isVisible());
    // Showing the layer again does not simply show both buttons. The right one stays hidden
    // because the strip is on its last page.
    EXPECT_FALSE(right->isVisible());
    layer->removeScrollButton();
    EXPECT_EQ(layer->getScrollButtonLeft(), nullptr);
    EXPECT_EQ(left->getParent(), nullptr);  // kept alive by the test
}

TEST_F(RVScrollLayerTest, FreeLayerShowsItsEndAndFollowsARefreshedLength) {
    RVScrollLayer* layer = addLayer(true, 6, false);  // 1200 long, range [-800, 0]
    ASSERT_TRUE(layer->showScrollButton("a.png", "b.png", 1, nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr));
    layer->showLast(true, true);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -800);
    EXPECT_EQ(events.stops, 1);
    EXPECT_TRUE(layer->getScrollButtonLeft()->isVisible());
    EXPECT_FALSE(layer->getScrollButtonRight()->isVisible());

    // The strip shrinks to 600: the position is now beyond the end and bounces back.
    for (int i = 0; i < 6; ++i) layer->getItem(i)->setWidth(100);
    layer->refreshScrollContent();
    EXPECT_FLOAT_EQ(layer->getContentWidth(), 600);
    settle(0.2f);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -200);
    EXPECT_EQ(events.stops, 2);

    // Fading the layer fades its visible buttons too.
    layer->runActionFadeOut(0.2f, 0, true);
    settle(0.2f);
    EXPECT_EQ(layer->getScrollButtonLeft()->getOpacity(), 0);
    // The button ends not only transparent but also invisible.
    EXPECT_FALSE(layer->getScrollButtonLeft()->isVisible());
}

TEST_F(RVScrollLayerTest, DestroyedLayerLeavesItsButtonsInert) {
    RVScrollLayer* layer = addLayer(true, 6);
    ASSERT_TRUE(layer->showScrollButton("a.png", "b.png", 1, nullptr, nullptr, 0, 0, 0, 0, &events,
                                        rvtouch_selector(ScrollRecorder::button)));
    RVSprite* right = layer->getScrollButtonRight();
    // Copied before the layer goes, since the button must not be used through its pointer
    // afterwards.
    const Point at = right->getPosition();
    layer->removeFromParent();
    // One frame passes so that the removal is complete before the tap at the old place.
    stepFrames(1);
    tap(1, at);  // must not reach the destroyed layer
    EXPECT_TRUE(events.buttons.empty());
}

TEST_F(RVScrollLayerTest, PageIndicatorFollowsThePages) {
    RVScrollLayer* layer = addLayer(true, 6);
    RVTrackBar* bar = RVTrackBar::create();
    bar->setSpriteFile("a.png", "b.png", 0.2f, 4);
    scene->addChild(bar);
    layer->setPageChangedTrackbar(bar);
    // Six items make three pages, and attaching the bar takes over both the count and the current
    // page at once.
    EXPECT_EQ(bar->getCount(), 3);
    EXPECT_EQ(bar->getSelectedIndex(), 0);
    EXPECT_TRUE(bar->isVisible());
    layer->showPage(2, true, false);
    EXPECT_EQ(bar->getSelectedIndex(), 2);

    // Two items fill exactly one page. An indicator with a single page has nothing to show, so the
    // layer hides it.
    RVScrollLayer* single = addLayer(true, 2);
    RVTrackBar* hidden = RVTrackBar::create();
    hidden->setSpriteFile("a.png", "b.png", 0.2f, 4);
    single->setPageChangedTrackbar(hidden);
    EXPECT_FALSE(hidden->isVisible());
}

TEST_F(RVScrollLayerTest, SubNodesBecomeItemsReachingHalfwayToTheirNeighbours) {
    RVHScrollLayer* h = RVHScrollLayer::create();
    // Size and position are set first, because initWithSubNodes takes its window from them: (50,
    // 100) with 400 x 200.
    h->setContentSize(stage::Size(400, 200));
    h->setPosition(50, 100);
    // a.png is 40 wide: boxes [80,120], [180,220], [390,430], added out of order.
    for (float x : {200.0f, 100.0f, 410.0f}) addSprite(Point(x, 100), h);
    h->addChild(stage::Sprite::create("b.png"));  // not a framework node: not an item
    ASSERT_TRUE(h->initWithSubNodes(false));
    // Three of the four children: the plain sprite is left out. The items are ordered by position,
    // so the child added second, at 100, comes first.
    ASSERT_EQ(h->getItemCount(), 3);
    EXPECT_FLOAT_EQ(h->getItem(0)->getContentNode()->getPositionX(), 100);
    // Each boundary lies midway between neighbouring boxes: (120 + 180) / 2 = 150 and (220 + 390)
    // / 2 = 305. The first item starts at the layer's edge and the last one ends at its own box,
    // at 430.
    const float widths[] = {150, 155, 125};  // 0..150, 150..305, 305..430
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(h->getItem(i)->getWidth(), widths[i]);
    EXPECT_FLOAT_EQ(h->getContentWidth(), 430);
    EXPECT_FLOAT_EQ(h->getMargin().x, 50);
    EXPECT_EQ(h->getPageCount(), 2);  // 1.075 views
    // The range is shifted by the margin: it starts at 50 and ends at 50 + 400 - 430 = 20.
    EXPECT_FLOAT_EQ(h->getMaxPosition(), 50);
    EXPECT_FLOAT_EQ(h->getMinPosition(), 20);
    EXPECT_THAT(h->getScrollRect(), stage::test::RectNear(Rect(50, 100, 400, 200), 1e-4));

    RVVScrollLayer* v = RVVScrollLayer::create();
    v->setContentSize(stage::Size(200, 400));
    // a.png is 20 high: boxes [370,390], [290,310], [130,150]; gaps 60 and 140.
    for (float y : {300.0f, 380.0f, 140.0f}) addSprite(Point(100, y), v);
    ASSERT_TRUE(v->initWithSubNodes(false));
    // Top first; boundaries halfway between neighbours: 400, 340, 220, 130.
    EXPECT_FLOAT_EQ(v->getItem(0)->getContentNode()->getPositionY(), 380);
    // The first boundary is the layer's top, 400, and the others are (370 + 310) / 2 = 340, (290 +
    // 150) / 2 = 220 and the last box's bottom, 130. The differences are the heights, and each
    // item takes the layer's full width.
    const float heights[] = {60, 120, 90};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v->getItem(i)->getHeight(), heights[i]);
        EXPECT_FLOAT_EQ(v->getItem(i)->getWidth(), 200);
    }
    EXPECT_FLOAT_EQ(v->getContentHeight(), 400 - 130);
}

TEST_F(RVScrollLayerTest, ItemScrollPositionStaysInsideTheRange) {
    RVScrollLayer* h = addLayer(true, 4);  // range [-400, 0]
    // The results fit the far edge of the item, held inside the range. Item 0 ends at 200, which
    // gives -200; item 3 ends at 800, which would give -800 and is held at -400.
    EXPECT_FLOAT_EQ(h->getItemScrollPosition(0), -200);
    EXPECT_FLOAT_EQ(h->getItemScrollPosition(3), -400);
    RVScrollLayer* v = addLayer(false, 4);  // range [0, 600]
    // The same on the vertical axis with the opposite sign: item 1 ends at 400, and item 3 at 800
    // is held at 600.
    EXPECT_FLOAT_EQ(v->getItemScrollPosition(1), 400);
    EXPECT_FLOAT_EQ(v->getItemScrollPosition(3), 600);
}

TEST_F(RVScrollLayerTest, BackgroundsSitBehindTheStrip) {
    RVScrollLayer* layer = addLayer(true, 4);  // content 800
    RVSprite* first = RVSprite::create("b.png");
    layer->setBackground(first, 5, 6);
    EXPECT_EQ(first->getParent(), layer);
    EXPECT_EQ(first->getLocalZOrder(), -1000);
    layer->setBackground(RVSprite::create("a.png"), 0, 0);
    // A layer keeps one background: setting a new one takes the former one off.
    EXPECT_EQ(first->getParent(), nullptr);

    layer->setBackgroundColor(stage::Color4B(10, 20, 30, 255));
    stage::LayerGradient* gradient = layer->getGradientBackground();
    ASSERT_NE(gradient, nullptr);
    // The gradient reaches one window width, 400, beyond the 800 of content on either side: from
    // -400, 400 + 800 + 400 = 1600 wide. A strip pulled past its end therefore still has colour
    // behind it.
    EXPECT_FLOAT_EQ(gradient->getPositionX(), -400);
    EXPECT_FLOAT_EQ(gradient->getContentSize().width, 1600);
    // Far below the picture background at -1000, so the colour lies behind the picture.
    EXPECT_EQ(gradient->getLocalZOrder(), -999999);
    layer->setBackgroundGradientColor(stage::Color4B(1, 2, 3, 4), stage::Color4B(5, 6, 7, 8), Point(1, 0));
    // New colours go to the gradient that is already there, and no second node is made. The fourth
    // part of each colour becomes the opacity of its end, here 4 for the start.
    EXPECT_EQ(layer->getGradientBackground(), gradient);
    EXPECT_EQ(gradient->getEndColor(), stage::Color3B(5, 6, 7));
    EXPECT_EQ(gradient->getStartOpacity(), 4);
}

}  // namespace
