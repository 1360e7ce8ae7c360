// The canvas demo on the real pack at a tablet and a phone screen: every
// control is finger-sized, inside the visible area and apart from the
// others, and tapping a pen or a colour moves its mark there.
#include <gtest/gtest.h>

#include "CanvasDemoScene.h"
#include "framework/nodes/RVSprite.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "support/DirectorFixture.h"

#ifdef VARNELLE_ASSET_DIR

namespace varnelle::desktop {
namespace {

class CanvasDemo : public stage::test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
    }
    // The base class finishes first; then the cached textures and the search path go, so that
    // later tests in the process do not find this pack's pictures.
    void TearDown() override {
        DirectorFixture::TearDown();
        stage::TextureCache::getInstance()->removeAllTextures();
        stage::FileUtils::getInstance()->setSearchPaths({});
    }
    // Both phases are sent at one point with no frame between them, so a choice must be made by
    // the touch handling itself to be seen right after the tap.
    void tap(int id, const stage::Point& p) {
        stage::TouchDispatcher* touches = director()->getTouchDispatcher();
        touches->injectTouch(stage::TouchPhase::kBegan, id, p);
        touches->injectTouch(stage::TouchPhase::kEnded, id, p);
    }
};

TEST_F(CanvasDemo, ControlsAreFingerSizedInsideTheScreenAndTheChoiceIsMarked) {
    // The first surface has the shape of the design size (0.75). The second is narrower (0.5625):
    // filling it without borders scales by 1920 / 1024 = 1.875, which leaves 1080 / 1.875 = 576 of
    // the 768 design points visible across.
    for (const stage::Size& surface : {stage::Size(768, 1024), stage::Size(1080, 1920)}) {
        SCOPED_TRACE(testing::Message() << surface.width << "x" << surface.height);
        director()->getOpenGLView()->setFrameSize(surface);
        director()->getOpenGLView()->setDesignResolutionSize(768, 1024, stage::ResolutionPolicy::kNoBorder);
        // Read after the frame and design sizes are set, since the visible area depends on both.
        const stage::Rect visible(director()->getVisibleOrigin(), director()->getVisibleSize());
        CanvasDemoScene* demo = CanvasDemoScene::create();
        ASSERT_NE(demo, nullptr);
        director()->replaceScene(demo);
        // The new scene gets its frames before positions are read or touches sent.
        stepFrames(2);

        const std::vector<RVSprite*>& controls = demo->getControls();
        ASSERT_EQ(controls.size(), 14u);
        std::vector<stage::Rect> areas;
        for (RVSprite* control : controls) {
            SCOPED_TRACE(control->getTag());
            const stage::Rect area = CanvasDemoScene::touchAreaOf(control);
            EXPECT_GE(area.size.width, CanvasDemoScene::kMinTouchSide);
            EXPECT_GE(area.size.height, CanvasDemoScene::kMinTouchSide);
            // Two opposite corners are enough, as both rectangles are upright.
            EXPECT_TRUE(visible.containsPoint(area.origin) &&
                        visible.containsPoint(stage::Point(area.getMaxX(), area.getMaxY())))
                << "the control is whole on the screen";
            // Comparing only with the areas already collected covers each pair once: 91 pairs for
            // 14 controls.
            for (const stage::Rect& other : areas) EXPECT_FALSE(area.intersectsRect(other));
            areas.push_back(area);
        }
        // A tap near the edge of a small pen's area chooses it.
        int id = 0;
        for (RVSprite* control : controls) {
            const int tag = control->getTag();
            // Tags rise from pens to colours to the rest, starting with undo; only the first two
            // groups leave a choice to check.
            if (tag >= CanvasDemoScene::kUndoTag) continue;
            const stage::Rect area = CanvasDemoScene::touchAreaOf(control);
            tap(++id, stage::Point(area.getMinX() + 3, area.getMinY() + 3));
            const bool isPen = tag < CanvasDemoScene::kColourTag;
            // The choice is an index within its group: a tag of kColourTag + 2 must give colour 2.
            EXPECT_EQ(isPen ? demo->getChosenPen() : demo->getChosenColour(),
                      tag - (isPen ? CanvasDemoScene::kPenTag : CanvasDemoScene::kColourTag));
            // The mark must sit at the control's own position, not at the tapped point near the
            // corner.
            EXPECT_EQ((isPen ? demo->getPenMark() : demo->getColourMark())->getPosition(),
                      control->getPosition());
        }
        // Drained in each round, so what the first surface left in the pool is gone before the
        // second scene is made.
        stage::AutoreleasePool::getInstance()->drain();
    }
}

}  // namespace
}  // namespace varnelle::desktop

#endif
