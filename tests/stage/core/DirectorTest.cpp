/*
 * Steps a director through frames by hand and checks what each frame does: the delta it reports,
 * when scenes switch, what is drawn, and how fades, background texture loads and shutdown fit into
 * the loop. Probe scenes and a recording renderer write to one shared journal, so a single
 * comparison covers the order of events across several objects. Tests usually set up a scene,
 * clear the journal, step, then compare. Scene changes requested while a scene runs take effect
 * during a later step, so the checks before and after a step differ on purpose. The view's fitting
 * arithmetic is tested separately, without a director.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/core/LayerColor.h"
#include "stage/core/Scene.h"
#include "stage/core/TransitionFade.h"
#include "stage/image/Image.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/NullRenderer.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "support/DirectorFixture.h"
#include "support/Matchers.h"
#include "support/TestPictures.h"

namespace stage {
namespace {

using test::PointNear;
using test::RectNear;
using test::SizeNear;

TEST(GLView, NoBorderFitCoversTheFrame) {
    struct Case {
        Size frame;
        float scale;
        Size visible;
        Point origin;
        Rect viewport;
    };
    // The larger of the two frame-to-design ratios is the scale, so the design covers the frame
    // and the excess is cropped evenly. For 1080 x 1920 the ratios are 1.40625 and 1.875. At 1.875
    // the design is 1440 pixels wide, so the viewport starts at (1080 - 1440) / 2 = -180. Visible
    // width is 1080 / 1.875 = 576 points, starting at (768 - 576) / 2 = 96.
    const Case cases[] = {
        {{768, 1024}, 1, {768, 1024}, {0, 0}, {0, 0, 768, 1024}},
        {{1536, 2048}, 2, {768, 1024}, {0, 0}, {0, 0, 1536, 2048}},           // 4:3
        {{1080, 1920}, 1.875f, {576, 1024}, {96, 0}, {-180, 0, 1440, 1920}},  // 9:16
        {{480, 800}, 0.78125f, {614.4f, 1024}, {76.8f, 0}, {-60, 0, 600, 800}},
        {{2048, 1536}, 2.6666667f, {768, 576}, {0, 224}, {0, -597.3333f, 2048, 2730.6667f}},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        GLView* view = GLView::create(c.frame);
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::kNoBorder);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_THAT(view->getVisibleSize(), SizeNear(c.visible, 1e-3f));
        EXPECT_THAT(view->getVisibleOrigin(), PointNear(c.origin, 1e-3f));
        EXPECT_THAT(view->getViewPortRect(), RectNear(c.viewport, 1e-3f));

        // The frame's top-left pixel is the visible area's top-left point;
        // its bottom-right corner the visible area's bottom-right.
        Point topLeft(c.origin.x, c.origin.y + c.visible.height);
        // Pixels count down from the top and points count up from the bottom, so the frame's
        // bottom edge maps to the lowest visible y.
        Point bottomRight(c.origin.x + c.visible.width, c.origin.y);
        EXPECT_THAT(view->convertToPoints(Point(0, 0)), PointNear(topLeft, 1e-3f));
        EXPECT_THAT(view->convertToPoints(Point(c.frame.width, c.frame.height)),
                    PointNear(bottomRight, 1e-3f));
        // A round trip through both conversions catches an offset or flip applied in one direction
        // only.
        EXPECT_THAT(view->convertToPoints(view->convertToPixels(Point(300, 400))),
                    PointNear(Point(300, 400), 1e-3f));
    }
    // No director loop runs in this test, so the pool is drained by hand.
    AutoreleasePool::getInstance()->drain();
}

// Records life-cycle calls and draws of scenes into a shared journal.
class ProbeScene : public Scene {
public:
    static ProbeScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = new ProbeScene();
        scene->init();
        scene->setName(name);
        scene->journal_ = journal;
        // The caller gets no ownership: the scene lives on only while something such as the
        // director or a parent retains it.
        scene->autorelease();
        return scene;
    }
    ~ProbeScene() override {
        // Reports through a flag outside the scene, because the scene itself cannot be asked once
        // it is gone. The flag must outlive the scene.
        if (destroyed_) *destroyed_ = true;
    }
    void onEnter() override {
        // Noted before the base call, so this scene's entry precedes whatever the base class sets
        // off. The other life-cycle overrides keep the same order.
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void draw(Renderer*, const AffineTransform&) override { note("draw"); }
    void tick(float) { note("tick"); }
    void watchDestruction(bool* destroyed) { destroyed_ = destroyed; }

private:
    // Entries read "name.event", for example "first.exit". The journal must be set before the
    // first life-cycle call and must outlive the scene.
    void note(const std::string& what) { journal_->push_back(name_ + "." + what); }
    std::vector<std::string>* journal_ = nullptr;
    bool* destroyed_ = nullptr;
};

// Brackets each drawn frame with "begin" and "end" in the same journal the scenes use, which shows
// whether a scene's draw falls inside the frame.
class JournalRenderer : public NullRenderer {
public:
    explicit JournalRenderer(std::vector<std::string>* journal) : journal_(journal) {}

protected:
    void onBeginFrame() override { journal_->push_back("begin"); }
    void onEndFrame() override { journal_->push_back("end"); }

private:
    std::vector<std::string>* journal_;
};

class DirectorTest : public test::DirectorFixture {
protected:
    std::vector<std::string> journal;
};

class TallScreenDirectorTest : public test::DirectorFixture {
protected:
    TallScreenDirectorTest() : DirectorFixture(Size(1080, 1920)) {}
};

TEST_F(TallScreenDirectorTest, ReportsTheViewAndConvertsTouchPixels) {
    EXPECT_EQ(director()->getWinSize(), Size(768, 1024));
    EXPECT_EQ(director()->getFrameSize(), Size(1080, 1920));
    EXPECT_THAT(director()->getVisibleSize(), SizeNear(Size(576, 1024), 1e-3f));
    EXPECT_THAT(director()->getVisibleOrigin(), PointNear(Point(96, 0), 1e-3f));
    // The frame's centre maps to the design's centre: x is 96 + 540 / 1.875 = 384 and y is 1024 -
    // 960 / 1.875 = 512.
    EXPECT_THAT(director()->convertToGL(Point(540, 960)), PointNear(Point(384, 512), 1e-3f));
    // A scene takes the full design size, not the narrower visible 576 x 1024.
    EXPECT_EQ(Scene::create()->getContentSize(), Size(768, 1024));
}

TEST_F(DirectorTest, FrameDeltaStartsAtZeroAndSkipsStallsAndPauses) {
    struct Step {
        const char* what;
        int64_t advanceMicros;
        float expectedDelta;
    };
    // The steps build on each other, as each delta is measured from the previous frame's clock.
    // After the backward jump the next frame gives 0.02, so the earlier time has become the new
    // reference.
    const Step steps[] = {
        {"first frame", 500000, 0},
        {"a normal frame", 16667, 0.016667f},
        {"a stall counts as one interval", 3000000, 1 / 60.0f},
        {"a clock that went back", -1000000, 0},
        {"normal again", 20000, 0.02f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        stepMicros(step.advanceMicros);
        EXPECT_NEAR(director()->getDeltaTime(), step.expectedDelta, 1e-6);
    }

    Scene* scene = runEmptyScene();
    auto* probe = ProbeScene::create("p", &journal);
    // Adding the probe to the running scene makes it enter too; those entries are why the journal
    // is cleared before pausing.
    scene->addChild(probe);
    probe->schedule(schedule_selector(ProbeScene::tick), 0);
    journal.clear();
    director()->pause();
    stepFrames(3);
    EXPECT_TRUE(journal.empty());  // the scheduler does not tick while paused
    EXPECT_EQ(director()->getDeltaTime(), 0);
    director()->resume();
    stepMicros(100000);  // the time spent paused is not handed to the first frame after
    EXPECT_EQ(director()->getDeltaTime(), 0);
    // A callback with interval 0 runs once per frame even when the delta is 0.
    EXPECT_EQ(journal, std::vector<std::string>{"p.tick"});
    stepFrames(1);
    EXPECT_NEAR(director()->getDeltaTime(), 0.016667f, 1e-6);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    stepFrames(2);
    director()->stopAnimation();
    stepFrames(5);
    // Only the two frames before the stop are counted; the five steps after it leave the total
    // alone.
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    director()->startAnimation();
    stepMicros(1000000);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    // Restarting resets the time reference, so the second that passes before the next frame is not
    // reported as elapsed.
    EXPECT_EQ(director()->getDeltaTime(), 0);
}

TEST_F(DirectorTest, ReplaceSceneSwitchesAfterTheNextTick) {
    auto* first = ProbeScene::create("first", &journal);
    bool firstDestroyed = false;
    first->watchDestruction(&firstDestroyed);
    director()->runWithScene(first);
    // With nothing running yet, the scene is entered at once, without waiting for a frame.
    EXPECT_EQ(director()->getRunningScene(), first);
    first->schedule(schedule_selector(ProbeScene::tick), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.enter", "first.enterDone"}));

    journal.clear();
    director()->replaceScene(ProbeScene::create("dropped", &journal));
    auto* second = ProbeScene::create("second", &journal);
    director()->replaceScene(second);  // the later request wins
    EXPECT_EQ(director()->getRunningScene(), first);
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    // The old scene still gets its tick in the switching frame, and leaves completely before the
    // new one enters. "dropped" appears nowhere, since a request that is overridden never enters
    // its scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.tick", "first.exitStart", "first.exit",
                                                 "second.enter", "second.enterDone"}));
    EXPECT_TRUE(firstDestroyed);  // released and drained in the same frame
}

TEST_F(DirectorTest, DrawsTheRunningSceneBetweenBeginAndEndFrame) {
    JournalRenderer renderer(&journal);
    director()->runWithScene(ProbeScene::create("scene", &journal));
    journal.clear();
    stepFrames(1);  // no renderer: nothing drawn
    EXPECT_TRUE(journal.empty());
    director()->setRenderer(&renderer);
    stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "scene.draw", "end"}));
    // The renderer is a local object, so it is detached from the director before it goes out of
    // scope.
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, FadeShowsOutgoingThenIncomingAndHandsOver) {
    auto* outgoing = ProbeScene::create("out", &journal);
    director()->runWithScene(outgoing);
    outgoing->schedule(schedule_selector(ProbeScene::tick), 0);
    auto* incoming = ProbeScene::create("in", &journal);
    TransitionFade* fade = TransitionFade::create(0.5f, incoming);
    director()->replaceScene(fade);
    journal.clear();

    stepFrames(1);  // the switch to the transition
    ASSERT_EQ(director()->getRunningScene(), fade);
    // During a fade the outgoing scene is told that its exit starts but does not exit, and the
    // incoming one enters without being told that it finished. The missing halves follow when the
    // fade ends.
    EXPECT_EQ(journal, (std::vector<std::string>{"out.tick", "out.exitStart", "in.enter"}));
    EXPECT_EQ(fade->getOutScene(), outgoing);
    EXPECT_EQ(fade->getShownScene(), outgoing);
    EXPECT_EQ(fade->getOverlay()->getOpacity(), 0);
    // Touches are off for the whole transition and come back when it hands over.
    EXPECT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());

    // 30 frames of 1/60 s: the overlay rises over the outgoing scene for 15,
    // covers fully at the middle, then falls over the incoming one.
    int previousOpacity = 0;
    // Stops at 29 because the 30th frame completes the fade and is checked separately below. Frame
    // 15 stores 255 as the previous opacity, so frame 16 must already be lower.
    for (int frame = 1; frame <= 29; ++frame) {
        SCOPED_TRACE(frame);
        stepFrames(1);
        ASSERT_EQ(director()->getRunningScene(), fade);
        int opacity = fade->getOverlay()->getOpacity();
        if (frame < 15) {
            EXPECT_EQ(fade->getShownScene(), outgoing);
            EXPECT_GT(opacity, previousOpacity);
        } else if (frame == 15) {
            EXPECT_EQ(fade->getShownScene(), incoming);
            EXPECT_EQ(opacity, 255);
        } else {
            EXPECT_EQ(fade->getShownScene(), incoming);
            EXPECT_LT(opacity, previousOpacity);
        }
        previousOpacity = opacity;
    }
    // The outgoing scene kept running during the fade.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "out.tick"), 30);

    journal.clear();
    // The director moves on from the fade in the next step, so a reference is held to keep the
    // later calls on it valid.
    fade->retain();
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), incoming);
    // The outgoing scene ticks once more before it exits, and only then does the incoming scene
    // hear that its entrance is complete.
    EXPECT_EQ(journal, (std::vector<std::string>{"out.tick", "out.exit", "in.enterDone"}));
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_FALSE(fade->isRunning());
    EXPECT_FALSE(outgoing->isRunning());
    EXPECT_FALSE(outgoing->isScheduled(schedule_selector(ProbeScene::tick)));  // cleaned up
    EXPECT_TRUE(incoming->isRunning());
    fade->release();

    journal.clear();
    JournalRenderer renderer(&journal);
    director()->setRenderer(&renderer);
    stepFrames(1);
    // Only the incoming scene is drawn now, directly and no longer through the transition.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "in.draw", "end"}));
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, FadeInterruptedByAnotherSceneEndsBothScenes) {
    auto* outgoing = ProbeScene::create("out", &journal);
    director()->runWithScene(outgoing);
    auto* incoming = ProbeScene::create("in", &journal);
    director()->replaceScene(TransitionFade::create(1.0f, incoming));
    // One frame for the switch and nine of the 60 fade frames, so the interruption falls in the
    // first half.
    stepFrames(10);
    journal.clear();
    director()->replaceScene(ProbeScene::create("other", &journal));
    stepFrames(1);
    // Each scene gets only the calls it still lacks. The outgoing one had its exitStart when the
    // fade began, so just its exit remains; the incoming one goes through both exit steps without
    // ever getting enterDone.
    EXPECT_EQ(journal, (std::vector<std::string>{"out.exit", "in.exitStart", "in.exit", "other.enter",
                                                 "other.enterDone"}));
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
}

// Receives a background-loaded texture.
class TextureReceiver : public Ref {
public:
    // Stores the pointer without retaining it, so an entry is usable only while something else
    // keeps the texture alive.
    void loaded(Ref* texture) { arrivals.push_back(static_cast<Texture2D*>(texture)); }
    std::vector<Texture2D*> arrivals;
};

TEST_F(DirectorTest, FrameLoopHandsOverBackgroundLoadedTextures) {
    Image* picture = test::newQuadrantImage(8);
    std::string path = test::writeTempPicture(picture, "director_async.png");
    picture->release();
    runEmptyScene();
    TextureReceiver receiver;
    TextureCache::getInstance()->addImageAsync(path, &receiver, callfuncO_selector(TextureReceiver::loaded));
    // Waiting here makes both checks below deterministic: the empty list proves that delivery
    // waits for the loop rather than that decoding is slow, and one frame is then enough to
    // deliver.
    TextureCache::getInstance()->waitForAsyncDecodes();
    EXPECT_TRUE(receiver.arrivals.empty());  // decoded, but handed over only on the main loop
    stepFrames(1);
    ASSERT_EQ(receiver.arrivals.size(), 1u);
    ASSERT_NE(receiver.arrivals[0], nullptr);
    EXPECT_EQ(receiver.arrivals[0]->getPixelsWide(), 8);
    // The cache is shared by the whole process, so it is destroyed to keep this texture out of
    // later tests. The received pointer is not used after this.
    TextureCache::destroyInstance();
}

TEST_F(DirectorTest, EndRemovesTheSceneAndStopsOnTheNextLoop) {
    auto* scene = ProbeScene::create("scene", &journal);
    director()->runWithScene(scene);
    scene->schedule(schedule_selector(ProbeScene::tick), 0);
    journal.clear();
    director()->end();
    // Ending is only a request at this point; the next step carries it out.
    EXPECT_FALSE(director()->hasEnded());
    stepFrames(1);
    // The scheduled tick is absent: the ending step takes the scene down without ticking it first.
    EXPECT_EQ(journal, (std::vector<std::string>{"scene.exitStart", "scene.exit"}));
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->isAnimating());
    stepFrames(3);
    // Further steps after the end add nothing to the two exit entries.
    EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
}  // namespace stage
