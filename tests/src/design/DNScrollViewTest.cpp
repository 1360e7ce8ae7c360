// The paged scroller: page layout and counts, limits, offsets with duration,
// the touch algorithm through the real dispatcher on the manual clock
// (bounce, pull-back, paging thresholds, deceleration), the delegate calls,
// scissor clipping with its margin, the page dots and the scroll item sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "design/DNPageControl.h"
#include "design/DNScrollView.h"
#include "design/RVScrollItemSprite.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "support/DirectorFixture.h"
#include "support/Matchers.h"
#include "support/TestPictures.h"

using stage::Node;
using stage::Point;
using stage::Size;
using stage::test::PointNear;

namespace {

// Records the delegate calls: `ended` counts finished movements and `pages` keeps the announced
// pages in order. A case that creates several views assigns a fresh recorder for each one, so the
// counts do not add up across rounds.
class DelegateRecorder : public DNScrollViewDelegate {
public:
    void scrollViewDidEndDecelerating(DNScrollView*) override { ++ended; }
    void scrollToAnotherPage(DNScrollView*, int page) override { pages.push_back(page); }
    int ended = 0;
    std::vector<int> pages;
};

class DNScrollViewTest : public stage::test::DirectorFixture {
protected:
    using DirectorFixture::DirectorFixture;

    void SetUp() override {
        DirectorFixture::SetUp();
        namespace fs = std::filesystem;
        fs::path root = fs::path(stage::test::scratchFolder()) / "scroller";
        fs::create_directories(root / "base");
        writePicture(root / "base/none.png", Size(4, 4));
        writePicture(root / "dot.png", Size(10, 8));
        writePicture(root / "current.png", Size(12, 12));
        writePicture(root / "item.png", Size(100, 60));
        // The pictures in the scratch folder are the only ones that can be found, so a name such
        // as "missing.png" fails to load for certain.
        stage::FileUtils::getInstance()->setSearchPaths({root.string()});
        // Cached textures are dropped so that a picture of the same name loaded by an earlier case
        // cannot stand in for these.
        stage::TextureCache::getInstance()->removeAllTextures();
        scene = runEmptyScene();
        stepFrames(1);  // the first frame after a start has no delta
    }
    void TearDown() override {
        // The clipping case hands the director a renderer that lives on the test's stack and is
        // gone by now, so the pointer is cleared before the base class uses the director again.
        director()->setRenderer(nullptr);
        DirectorFixture::TearDown();
        stage::TextureCache::getInstance()->removeAllTextures();
    }
    static void writePicture(const std::filesystem::path& path, const Size& size) {
        // The pictures are reused once written. Only their sizes matter to the cases, so a changed
        // size needs a new file name or an emptied scratch folder.
        if (std::filesystem::exists(path)) return;
        stage::Image image;
        image.initWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
        image.saveToFile(path.string());
    }

    static Node* page(const Size& size) {
        Node* node = Node::create();
        node->setContentSize(size);
        return node;
    }
    /// A horizontal view 768 x 400 at the bottom-left corner of the window with `pages` pages of 768.
    DNScrollView* addPagedView(int pages, bool paging = true) {
        DNScrollView* view =
            DNScrollView::create(Size(768, 400), kScrollDirectionHorizontal, 0, &delegate, nullptr);
        // With the anchor at the corner, the window covers x 0 to 768 and y 0 to 400 of the world,
        // so touch points can be read as positions in the view.
        view->setAnchorPoint(Point::ZERO);
        view->pagingEnabled = paging;
        for (int i = 0; i < pages; ++i) view->addChild(page(Size(768, 400)));
        scene->addChild(view);
        return view;
    }

    stage::TouchDispatcher* touches() const { return director()->getTouchDispatcher(); }
    void begin(int id, const Point& p) { touches()->injectTouch(stage::TouchPhase::kBegan, id, p); }
    void move(int id, const Point& p) { touches()->injectTouch(stage::TouchPhase::kMoved, id, p); }
    void end(int id, const Point& p) { touches()->injectTouch(stage::TouchPhase::kEnded, id, p); }
    // The whole distance arrives in a single move, with no frame in between, so the view has to
    // decide from the touch events alone.
    void drag(int id, const Point& from, const Point& to) {
        begin(id, from);
        move(id, to);
        end(id, to);
    }

    stage::Scene* scene = nullptr;
    DelegateRecorder delegate;
};

TEST_F(DNScrollViewTest, HorizontalPagesLayOutSideBySideAndGiveTheirOffsets) {
    DNScrollView* view = addPagedView(3);
    EXPECT_EQ(view->contentSize, Size(2304, 400));
    EXPECT_EQ(view->getPageCount(), 3);
    ASSERT_EQ(view->pages.size(), 3u);
    // Pages are placed by their centres: the second one lies at 768 + 384 = 1152 across and half
    // of 400 up.
    EXPECT_THAT(view->pages.at(1)->getPosition(), PointNear(Point(1152, 200), 1e-3));
    // The pages are handed to the inner container, which is the node that moves when the view
    // scrolls.
    EXPECT_EQ(view->pages.at(1)->getParent(), view->container);

    const struct {
        int asked;
        int page;
        float offset;
    } cases[] = {{1, 1, 0}, {2, 2, -768}, {3, 3, -1536}, {5, 3, -1536}, {0, 1, 0}};
    // Pages count from 1 and the offset is -768 * (page - 1), so page 3 lies at -1536. A number
    // outside 1 to 3 goes to the nearest page: 5 becomes 3 and 0 becomes 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        view->setScrollToPage(c.asked, 0);
        EXPECT_EQ(view->currentPage, c.page);
        EXPECT_THAT(view->getContentOffset(), PointNear(Point(c.offset, 0), 1e-3));
    }

    // With spacing, later pages keep the gap; the z-order and tag are passed on.
    DNScrollView* spaced =
        DNScrollView::create(Size(300, 100), kScrollDirectionHorizontal, 20, nullptr, nullptr);
    spaced->addChild(page(Size(100, 50)));
    Node* second = page(Size(60, 50));
    second->setTag(9);
    spaced->addChild(second, 3);
    // The first page takes 100 points and the gap 20, so the centre of the 60-point page is at 120
    // + 30 = 150. Its height of 50 is the middle of the 100-point window.
    EXPECT_THAT(second->getPosition(), PointNear(Point(150, 50), 1e-3));
    // The width is 100 + 20 + 60 with no gap after the last page. The height is that of the
    // window, not of the pages.
    EXPECT_EQ(spaced->contentSize, Size(180, 100));
    // The lookup by tag is made on the view itself and still finds the page, so callers need not
    // know about the container.
    EXPECT_EQ(spaced->getChildByTag(9), second);
    EXPECT_EQ(second->getLocalZOrder(), 3);
}

TEST_F(DNScrollViewTest, VerticalPagesStackDownwardsFromTheTop) {
    DNScrollView* view = DNScrollView::create(Size(200, 300), kScrollDirectionVertical, 10, nullptr, nullptr);
    Node* first = page(Size(100, 100));
    Node* second = page(Size(80, 50));
    view->addChild(first);
    view->addChild(second);
    // Layout starts at the top of the 300-point window, so the first centre is at 300 - 50 = 250.
    // The second follows below the page and the gap: 300 - 100 - 10 - 25 = 165. Both are centred
    // across the width.
    EXPECT_THAT(first->getPosition(), PointNear(Point(100, 250), 1e-3));
    EXPECT_THAT(second->getPosition(), PointNear(Point(100, 165), 1e-3));
    EXPECT_EQ(view->contentSize, Size(200, 160));
}

TEST_F(DNScrollViewTest, PageCountAbsorbsTenPointsOfRounding) {
    // A last page counts only if at least 10 points of it stick out: 777.9 is 9.9 over one page
    // and stays 1, while 778 makes 2. The same holds at 1546 for the third. Empty content still
    // counts as one page.
    const struct {
        float content;
        int pages;
    } cases[] = {{0, 1}, {768, 1}, {777.9f, 1}, {778, 2}, {1536, 2}, {1545.9f, 2}, {1546, 3}, {2304, 3}};
    DNScrollView* view =
        DNScrollView::create(Size(768, 400), kScrollDirectionHorizontal, 0, nullptr, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        view->contentSize = Size(c.content, 400);
        EXPECT_EQ(view->getPageCount(), c.pages);
    }
}

TEST_F(DNScrollViewTest, LimitsWithAndWithoutPaging) {
    // With paging, the range follows from the page count: three pages of 768 give -2 * 768 =
    // -1536. Without it, the range is the content that does not fit, 768 - 2000 = -1232, or
    // nothing if all of it fits. Vertical content hangs down from the top, so its offsets are
    // positive: 1200 points are three pages of 400, and the limit is 800.
    const struct {
        eScrollDirection direction;
        bool paging;
        Size content;
        Point min;
        Point max;
    } cases[] = {
        {kScrollDirectionHorizontal, true, Size(2304, 400), Point(-1536, 0), Point(0, 0)},
        {kScrollDirectionHorizontal, false, Size(2000, 400), Point(-1232, 0), Point(0, 0)},
        {kScrollDirectionHorizontal, false, Size(500, 400), Point(0, 0), Point(0, 0)},
        {kScrollDirectionHorizontal, true, Size(0, 0), Point(0, 0), Point(0, 0)},
        {kScrollDirectionVertical, true, Size(768, 1200), Point(0, 0), Point(0, 800)},
        {kScrollDirectionVertical, false, Size(768, 1000), Point(0, 0), Point(0, 600)},
        {kScrollDirectionVertical, false, Size(768, 100), Point(0, 0), Point(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + (c.paging ? " paging " : " free ") +
                     std::to_string(c.content.height));
        DNScrollView* view = DNScrollView::create(Size(768, 400), c.direction, 0, nullptr, nullptr);
        view->pagingEnabled = c.paging;
        view->contentSize = c.content;
        EXPECT_THAT(view->getMinScrollOffset(), PointNear(c.min, 1e-3));
        EXPECT_THAT(view->getMaxScrollOffset(), PointNear(c.max, 1e-3));
        // Offsets are clamped into the limits, on both axes.
        view->setContentOffsetWithDuration(Point(-5000, 5000), 0);
        // The request was far beyond both ends, so x comes to rest at its minimum and y at its
        // maximum. An axis that does not scroll has both limits at 0 and stays there.
        EXPECT_THAT(view->getContentOffset(), PointNear(Point(c.min.x, c.max.y), 1e-3));
    }
}

TEST_F(DNScrollViewTest, OffsetWithDurationAnimatesAndEndsWithTheDelegate) {
    DNScrollView* view = addPagedView(3);
    view->setContentOffsetWithDuration(Point(-700, 0), 0.04f);  // below 0.05 s: at once
    EXPECT_THAT(view->getContentOffset(), PointNear(Point(-700, 0), 1e-3));
    EXPECT_FALSE(view->animating);
    // A move made at once is not reported; the delegate hears only about those that were animated.
    EXPECT_EQ(delegate.ended, 0);

    view->setContentOffsetWithDuration(Point(-1536, 0), 0.5f);
    EXPECT_TRUE(view->animating);
    // The target is known as soon as the animation starts, while the content offset still has to
    // catch up.
    EXPECT_THAT(view->targetOffset, PointNear(Point(-1536, 0), 1e-3));
    stepFrames(15);
    EXPECT_GT(view->getContentOffset().x, -1536);
    EXPECT_LT(view->getContentOffset().x, -700);
    // Together with the 15 frames before, this makes 32, a little more than the half second at 60
    // frames a second.
    stepFrames(17);
    EXPECT_THAT(view->getContentOffset(), PointNear(Point(-1536, 0), 1e-3));
    EXPECT_FALSE(view->animating);
    EXPECT_EQ(delegate.ended, 1);
}

TEST_F(DNScrollViewTest, PagingDragMustExceedThirtyPoints) {
    const struct {
        int startPage;
        float dx;
        int page;
        bool announced;
    } cases[] = {
        {1, -30.0f, 1, false}, {1, -30.01f, 2, true},  {2, 30.0f, 2, false},
        {2, 30.01f, 1, true},  {3, -200.0f, 3, false},  // past the last page
        {1, 200.0f, 1, false},                          // before the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.startPage) + " " + std::to_string(c.dx));
        delegate = DelegateRecorder();
        DNScrollView* view = addPagedView(3);
        // The starting page is set with duration 0, so no animation is running that would refuse
        // the drag.
        view->setScrollToPage(c.startPage, 0);
        drag(1, Point(400, 200), Point(400 + c.dx, 200));
        // The view animates even if the page stays the same, because the content has to return
        // from where the finger left it.
        EXPECT_TRUE(view->animating);
        EXPECT_EQ(view->currentPage, c.page);
        EXPECT_EQ(delegate.pages, c.announced ? std::vector<int>{c.page} : std::vector<int>{});
        stepFrames(16);  // the snap takes 0.25 s
        EXPECT_THAT(view->getContentOffset(),
                    PointNear(Point(-768.0f * static_cast<float>(c.page - 1), 0), 1e-3));
        EXPECT_FALSE(view->animating);
        // A snap back to the same page is reported as finished just like a change of page.
        EXPECT_EQ(delegate.ended, 1);
        // The old view would lie under the next one at the same place and could take part in its
        // touches.
        view->removeFromParent();
    }
}

TEST_F(DNScrollViewTest, TouchesAreNotClaimedWhileASnapRunsOrOutsideOrWhenDisabled) {
    DNScrollView* view = addPagedView(3);
    drag(1, Point(400, 200), Point(300, 200));
    ASSERT_TRUE(view->animating);
    // The finger is inside the window, so the running snap is the only reason for the refusal.
    begin(2, Point(400, 200));
    EXPECT_FALSE(view->tracking);
    end(2, Point(400, 200));
    // The snap has to be over before the next checks, or it would refuse those touches as well and
    // hide the reason being tested.
    stepFrames(16);

    begin(3, Point(400, 450));  // above the 400-point window
    EXPECT_FALSE(view->tracking);
    end(3, Point(400, 450));

    view->scrollEnabled = false;
    begin(4, Point(400, 200));
    EXPECT_FALSE(view->tracking);
    end(4, Point(400, 200));
    // Scrolling is switched on again so that the last refusal can come only from the view being
    // hidden.
    view->scrollEnabled = true;

    view->setVisible(false);
    begin(5, Point(400, 200));
    EXPECT_FALSE(view->tracking);
    end(5, Point(400, 200));
}

TEST_F(DNScrollViewTest, BouncingDragGoesAHundredPastTheEndAndIsPulledBack) {
    // The finger travels 400 points to the right from the first page. The content follows only 100
    // points past its limit if bouncing is allowed and not at all if it is not.
    const struct {
        bool bounceable;
        float reached;
    } cases[] = {{true, 100}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bounceable);
        delegate = DelegateRecorder();
        DNScrollView* view = addPagedView(3, false);
        view->bounceable = c.bounceable;
        begin(1, Point(100, 200));
        move(1, Point(300, 200));
        move(1, Point(500, 200));
        EXPECT_THAT(view->getContentOffset(), PointNear(Point(c.reached, 0), 1e-3));
        end(1, Point(500, 200));
        if (c.bounceable) {
            EXPECT_TRUE(view->animating) << "pulled back in 0.2 s";
            // Thirteen frames are about 0.217 s, just enough for the 0.2 s pull-back to finish.
            stepFrames(13);
            EXPECT_THAT(view->getContentOffset(), PointNear(Point(0, 0), 1e-3));
            EXPECT_EQ(delegate.ended, 1);
        }
        view->removeFromParent();
    }
}

TEST_F(DNScrollViewTest, CancelledDragDoesNotLeaveTheContentPastItsLimits) {
    DNScrollView* view = addPagedView(3, false);
    begin(1, Point(100, 200));
    move(1, Point(400, 200));
    EXPECT_THAT(view->getContentOffset(), PointNear(Point(100, 0), 1e-3));
    // A cancelled touch never gets an end event, so the pull-back has to start here too, or the
    // content would stay 100 points past its limit.
    touches()->injectTouch(stage::TouchPhase::kCancelled, 1, Point(400, 200));
    EXPECT_FALSE(view->tracking);
    stepFrames(13);
    EXPECT_THAT(view->getContentOffset(), PointNear(Point(0, 0), 1e-3));
}

TEST_F(DNScrollViewTest, FreeDragDeceleratesByFivePercentAFrameThenSettles) {
    DNScrollView* view = addPagedView(3, false);
    begin(1, Point(600, 200));
    move(1, Point(580, 200));
    move(1, Point(560, 200));  // last step: -20
    end(1, Point(560, 200));
    EXPECT_THAT(view->getContentOffset(), PointNear(Point(-40, 0), 1e-3));
    // The last step is kept as the starting speed, in points per frame. The total of 40 points
    // plays no part in it.
    EXPECT_FLOAT_EQ(view->lastDelta, -20);
    stepFrames(1);
    // The speed is reduced first and then added: 20 * 0.95 = 19 in the first frame and 19 * 0.95 =
    // 18.05 in the second.
    EXPECT_NEAR(view->getContentOffset().x, -40 - 19, 1e-3);
    stepFrames(1);
    EXPECT_NEAR(view->getContentOffset().x, -40 - 19 - 18.05f, 1e-3);
    // Letting go of the content is not yet the end; the delegate is told once, after the settling
    // animation.
    EXPECT_EQ(delegate.ended, 0);

    // It runs until the speed falls below 0.1, about 20 x 0.95 / 0.05 = 380 points in all.
    for (int i = 0; i < 200 && view->isDecelerating(); ++i) stepFrames(1);
    // From 20 the speed drops below 0.1 after about 104 frames, so the limit of 200 in the loop
    // only guards against a run that does not stop.
    EXPECT_FALSE(view->isDecelerating());
    stepFrames(13);  // the 0.2 s settle
    // Stopping at a speed of 0.1 leaves out a little under 2 points of the endless sum of 380,
    // which is what the tolerance allows for.
    EXPECT_NEAR(view->getContentOffset().x, -40 - 380, 2);
    EXPECT_EQ(delegate.ended, 1);
    EXPECT_FALSE(view->animating);
}

TEST_F(DNScrollViewTest, RemovingAllPagesEmptiesTheContentAndResetsTheOffset) {
    DNScrollView* view = addPagedView(3);
    view->setScrollToPage(3, 0);
    // The view stands on page 3, at -1536, so a reset that forgot the offset would show up below.
    view->removeAllChildren();
    EXPECT_TRUE(view->pages.empty());
    EXPECT_EQ(view->container->getChildrenCount(), 0u);
    EXPECT_EQ(view->contentSize, Size(0, 0));
    EXPECT_THAT(view->getContentOffset(), PointNear(Point(0, 0), 1e-3));
    // An empty view still has one page, so a request for page 5 ends at page 1 with offset 0 and
    // needs no special case.
    EXPECT_EQ(view->getPageCount(), 1);
    view->setScrollToPage(5, 0);
    EXPECT_EQ(view->currentPage, 1);
    EXPECT_THAT(view->getContentOffset(), PointNear(Point(0, 0), 1e-3));
}

class DNScrollViewClip : public DNScrollViewTest {
protected:
    DNScrollViewClip() : DNScrollViewTest(Size(1536, 2048)) {}  // 2 pixels per point
};

TEST_F(DNScrollViewClip, ScissorBoxIsTheWindowInPixelsWithAFourPixelMargin) {
    stage::RecordingRenderer renderer;
    // The director keeps using this renderer until it is given another one, so it must stay alive
    // for every frame stepped here.
    director()->setRenderer(&renderer);
    DNScrollView* view =
        DNScrollView::create(Size(200, 100), kScrollDirectionHorizontal, 0, nullptr, nullptr);
    view->setPosition(300.3f, 400);  // anchor (0.5, 0.5): the window starts at (200.3, 350)
    view->addChild(stage::Sprite::create("item.png"));
    scene->addChild(view);

    auto boxes = [&] {
        // The old commands are cleared first, so each call returns those of exactly one frame.
        renderer.clearCommands();
        stepFrames(1);
        std::vector<std::string> out;
        for (const auto& c : renderer.getCommands()) {
            if (c.kind == stage::RecordingRenderer::Kind::kScissor) {
                out.push_back(c.scissorEnabled
                                  ? std::to_string(c.scissor[0]) + " " + std::to_string(c.scissor[1]) + " " +
                                        std::to_string(c.scissor[2]) + " " + std::to_string(c.scissor[3])
                                  : "off");
            } else if (c.kind == stage::RecordingRenderer::Kind::kDraw) {
                out.push_back("draw");
            }
        }
        // A frame can begin by switching the scissor off before anything is drawn. That entry does
        // not come from the view, so it is removed from the list.
        if (!out.empty() && out.front() == "off") out.erase(out.begin());
        return out;
    };
    // The left edge is 200.3 * 2 - 4 = 396.6, cut to 396, and the lower one 350 * 2 - 4 = 696. The
    // margin is added on both sides, so the size is 400 + 8 by 200 + 8. The closing "off" keeps
    // the box from clipping what is drawn after the view.
    EXPECT_THAT(boxes(), ::testing::ElementsAre("396 696 408 208", "draw", "off"));
    view->clipToBounds = false;
    // Without clipping the view sends no scissor command at all, not even one to switch it off.
    EXPECT_THAT(boxes(), ::testing::ElementsAre("draw"));
}

TEST_F(DNScrollViewTest, ScrollItemSpriteReactsOnlyInsideTheWindow) {
    class Clicks : public stage::Ref {
    public:
        void click(Node*, void*) { ++count; }
        int count = 0;
    } clicks;
    DNScrollView* view =
        DNScrollView::create(Size(200, 100), kScrollDirectionHorizontal, 0, nullptr, nullptr);
    view->setAnchorPoint(Point::ZERO);
    view->setPosition(100, 100);
    RVScrollItemSprite* item = RVScrollItemSprite::create("item.png");  // 100 x 60
    ASSERT_NE(item, nullptr);
    item->setOnClick(&clicks, rvtouch_selector(Clicks::click));
    view->addChild(item);  // centred at (50, 50) in the view: world (150, 150)
    scene->addChild(view);
    view->setContentOffsetWithDuration(Point(-40, 0), 0);  // now world x 60 .. 160; the window starts at 100
    // Both events use touch id 7 again, which works because each tap ends before the next one
    // begins.
    auto tapAt = [&](const Point& p) {
        begin(7, p);
        end(7, p);
        stepFrames(20);  // let the view settle between taps
    };
    tapAt(Point(130, 150));
    EXPECT_EQ(clicks.count, 1);
    tapAt(Point(80, 150));  // on the sprite, outside the window
    EXPECT_EQ(clicks.count, 1);
    // A picture that cannot be loaded gives no item at all, so callers have to check for null
    // before they add it.
    EXPECT_EQ(RVScrollItemSprite::create("missing.png"), nullptr);
}

TEST_F(DNScrollViewTest, PageDotsShowTheCurrentPageAndHideForOnePage) {
    DNPageControl* control = DNPageControl::create("dot.png", "current.png", 6);
    ASSERT_NE(control, nullptr);
    scene->addChild(control);
    control->setNumberOfPages(3);
    EXPECT_TRUE(control->isVisible());
    ASSERT_EQ(control->getDots().size(), 3u);
    // Dots 10 wide, 6 apart, starting after one space.
    const float xs[] = {11, 27, 43};
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(control->getDots().at(i)->getPosition(), PointNear(Point(xs[i], 4), 1e-3));
    // The width has a space at both ends: 6 + 3 * 16 = 54. The height is that of the plain dot, 8,
    // although the current dot is 12 high.
    EXPECT_EQ(control->getContentSize(), Size(54, 8));
    // The plain dot of the current page is hidden and the current-dot picture stands in its place,
    // so the two never overlap.
    EXPECT_FALSE(control->getDots().at(0)->isVisible());
    EXPECT_THAT(control->getCurrentDot()->getPosition(), PointNear(Point(11, 4), 1e-3));

    // Pages count from 1 while getDots() counts from 0, so page 3 hides the dot at index 2 and
    // shows the first one again.
    control->setCurrentPage(3);
    EXPECT_TRUE(control->getDots().at(0)->isVisible());
    EXPECT_FALSE(control->getDots().at(2)->isVisible());
    EXPECT_THAT(control->getCurrentDot()->getPosition(), PointNear(Point(43, 4), 1e-3));
    // A page outside 1 to 3 is ignored, not moved to the nearest one: the mark stays on page 3,
    // unlike in the scroller, which goes to the nearest page.
    for (int bad : {0, 4, -1}) {
        control->setCurrentPage(bad);
        EXPECT_FALSE(control->getDots().at(2)->isVisible());
        EXPECT_THAT(control->getCurrentDot()->getPosition(), PointNear(Point(43, 4), 1e-3));
    }
    for (int n : {1, 0}) {
        control->setNumberOfPages(n);
        // The control hides itself for a single page or none, but the list of dots is still
        // brought to the new count.
        EXPECT_FALSE(control->isVisible());
        EXPECT_EQ(control->getDots().size(), static_cast<size_t>(n));
    }
    // Without a current-dot picture the control does nothing.
    DNPageControl* blind = DNPageControl::create("dot.png", "missing.png", 5);
    ASSERT_NE(blind, nullptr);
    blind->setNumberOfPages(3);
    EXPECT_TRUE(blind->getDots().empty());
}

}  // namespace
