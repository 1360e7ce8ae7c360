// The snapshot layer on the manual clock through the real dispatcher: the
// frame and photo layout for a portrait window, the button row's equal gaps
// and its one-button rule, the camera flash and the buttons hidden before it,
// the scale-down of a frame larger than the visible area, and a layer that
// swallows every touch its buttons miss.
#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "panels/KPSnapshotLayer.h"
#include "stage/nodes/Sprite.h"

using kp::KPSnapshotLayer;
using stage::Point;
using stage::Rect;

namespace {

// The frame picture and the screenshot the tests show.
const stage::Size kFrameSize(600, 700);
// The shot is square, so a photo that keeps its aspect must come out exactly as high as it is
// wide.
const stage::Size kShotSize(512, 512);

// Collects the tag of each pressed node in press order. The sender has to be a stage::Node,
// because its tag is read straight from the cast.
class Presses : public stage::Ref {
public:
    void pressed(stage::Ref* node) { tags.push_back(dynamic_cast<stage::Node*>(node)->getTag()); }
    std::vector<int> tags;
};

class KPSnapshotLayerTest : public paneltest::PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        // The base SetUp sets root_ and adds it to the search paths, so the pictures can be
        // written only after it.
        writePicture(root_ / "snapshotBg.png", kFrameSize);
        writePicture(root_ / "snapshotEffect.png", stage::Size(64, 64));
        writePicture(root_ / "shot.png", kShotSize);
        shot = (root_ / "shot.png").string();
    }

    /// A layer on the scene with `count` buttons of "a.png" (40 x 20) and a close button.
    KPSnapshotLayer* addLayer(int count) {
        KPSnapshotLayer* layer = KPSnapshotLayer::create();
        for (int i = 0; i < count; ++i) layer->addButton("a.png", 10 + i, 1.5f, 0, 0, nullptr, nullptr, -128);
        // The close button goes through addButton like the others, yet getButtons() leaves it out:
        // the row test asks for `count` buttons and finds exactly that many.
        layer->addButton("b.png", KPSnapshotLayer::kCloseButtonTag, 1, 0, 0, nullptr, nullptr, -128);
        layer->setOnButtonClick(&presses, menu_selector(Presses::pressed));
        scene->addChild(layer, 100);
        return layer;
    }

    std::string shot;
    Presses presses;
};

TEST_F(KPSnapshotLayerTest, PortraitFrameFollowsTheShotAndThePhotoHangsWithEqualMargins) {
    KPSnapshotLayer* layer = addLayer(0);
    layer->snapShow(shot.c_str(), false);

    // The window is 768 wide, so the scale is 768 / 600 = 1.28. The frame's height follows from
    // its scaled width less 15 points, 768 - 15 = 753, which makes the vertical scale 753 / 700,
    // about 1.076.
    float scaleToWidth = 768.0f / kFrameSize.width;
    EXPECT_FLOAT_EQ(layer->getScaleToWidth(), scaleToWidth);
    EXPECT_FLOAT_EQ(layer->getFrame()->getScaleY(),
                    (kFrameSize.width * scaleToWidth - 15) / kFrameSize.height);
    Rect frame = layer->getFrame()->getBoundingBox();
    Rect photo = layer->getPhoto()->getBoundingBox();
    EXPECT_NEAR(photo.size.width, 0.8f * 768, 1e-3);
    EXPECT_NEAR(photo.size.height, photo.size.width, 1e-3) << "the photo keeps the shot's aspect";
    // The photo is 0.8 x 768 = 614.4 wide and centred at 384, so its left edge lies at 76.8. The
    // top margin is smaller than the side margin by 8 points at the frame's horizontal scale.
    float side = photo.getMinX() - frame.getMinX();
    float top = frame.getMaxY() - photo.getMaxY();
    EXPECT_NEAR(top, side - 8 * layer->getFrame()->getScaleX(), 1e-3)
        << "inside the 16-point border, the top margin equals the side margin";
    EXPECT_NEAR(photo.getMidX(), 384, 1e-3);
    // The close button hangs from the frame's top right corner.
    Rect close = layer->getCloseButton()->getBoundingBox();
    EXPECT_NEAR(close.getMaxX(), frame.getMaxX() - 5, 1e-3);
    EXPECT_NEAR(close.getMaxY(), frame.getMaxY(), 1e-3);
    EXPECT_FLOAT_EQ(layer->getScale(), 1) << "a frame that fits leaves the layer's scale alone";
}

TEST_F(KPSnapshotLayerTest, ButtonRowHasEqualGapsOrOneButtonInsideThePhotosRightEdge) {
    for (int count : {1, 4}) {
        SCOPED_TRACE(count);
        // Takes away the layer of the round before, so that one layer at a time is on the scene.
        scene->removeAllChildren();
        KPSnapshotLayer* layer = addLayer(count);
        layer->snapShow(shot.c_str(), false);
        Rect photo = layer->getPhoto()->getBoundingBox();
        Rect frame = layer->getFrame()->getBoundingBox();
        const auto& buttons = layer->getButtons();
        ASSERT_EQ(buttons.size(), static_cast<size_t>(count));
        float rowY =
            photo.getMinY() - (photo.getMinY() - (frame.getMinY() + 34 * layer->getFrame()->getScaleY())) / 2;
        for (RVSprite* button : buttons) EXPECT_NEAR(button->getPositionY(), rowY, 1e-3);
        if (count == 1) {
            EXPECT_NEAR(buttons[0]->getBoundingBox().getMaxX(), photo.getMaxX() - 20, 1e-3);
            continue;
        }
        // Four buttons make five gaps: photo edge to first button, three between buttons, last
        // button to photo edge. `left` walks along the right edges to measure them.
        std::vector<float> gaps;
        float left = photo.getMinX();
        for (RVSprite* button : buttons) {
            Rect box = button->getBoundingBox();
            gaps.push_back(box.getMinX() - left);
            left = box.getMaxX();
        }
        gaps.push_back(photo.getMaxX() - left);
        ASSERT_EQ(gaps.size(), 5u);
        for (float gap : gaps) EXPECT_NEAR(gap, gaps[0], 1e-3);
        // Equal gaps alone would also pass for buttons that overlap evenly, so the sign is checked
        // too.
        EXPECT_GT(gaps[0], 0);
    }
}

TEST_F(KPSnapshotLayerTest, FlashHidesTheControlsThenShowsAllButTheButtonHiddenBefore) {
    KPSnapshotLayer* layer = KPSnapshotLayer::create();
    RVSprite* shown = layer->addButton("a.png", 11, 1, 0, 0, nullptr, nullptr, -128);
    RVSprite* hidden = layer->addButton("a.png", 12, 1, 0, 0, nullptr, nullptr, -128);
    // This has to come before addChild: the layer takes note of hidden buttons when it enters the
    // stage, and the flash later leaves those hidden.
    hidden->setVisible(false);
    scene->addChild(layer);

    layer->snapShow(shot.c_str(), true);
    stepSeconds(0.1);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(layer->getFlash()->isVisible());
    EXPECT_FALSE(layer->getFrame()->isVisible());
    EXPECT_FALSE(layer->getPhoto()->isVisible());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(layer->isEnabled());

    // Together with the first 0.1 s this makes 0.6 s, just past the 0.55 s of fade and pause.
    stepSeconds(0.5);  // fade 0.25 s, pause 0.3 s
    EXPECT_FALSE(layer->getFlash()->isVisible());
    EXPECT_TRUE(layer->getFrame()->isVisible());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isEnabled());
    EXPECT_FALSE(hidden->isVisible()) << "a button hidden when the layer entered the stage stays hidden";
    EXPECT_TRUE(layer->isEnabled());
}

TEST_F(KPSnapshotLayerTest, FrameLargerThanTheVisibleAreaScalesTheWholeLayerDown) {
    KPSnapshotLayer* layer = addLayer(2);
    // Twice the fitting scale makes the frame 1536 wide in a 768 window, so the layer has to
    // shrink to 768 / 1536 = 0.5.
    layer->setScaleToWidth(2 * 768.0f / kFrameSize.width);
    layer->snapShow(shot.c_str(), false);
    EXPECT_NEAR(layer->getScale(), 0.5f, 1e-4);
}

TEST_F(KPSnapshotLayerTest, SwallowsTouchesOffItsButtonsAndTheCloseButtonHidesThenTellsTheOwner) {
    addClickSprite(Point(30, 30), recorder);  // underneath, outside the frame
    KPSnapshotLayer* layer = addLayer(2);
    layer->snapShow(shot.c_str(), false);
    stepFrames(1);

    tap(1, Point(30, 30));
    EXPECT_EQ(recorder.count("click"), 0) << "nothing underneath reacts while the layer shows";
    EXPECT_TRUE(presses.tags.empty());

    // Tags count up from 10, so the second button reports 11. The tap lands 2 points inside its
    // lower left corner.
    tap(2, layer->getButtons()[1]->getBoundingBox().origin + Point(2, 2));
    EXPECT_EQ(presses.tags, std::vector<int>({11}));
    EXPECT_TRUE(layer->isVisible());

    Rect close = layer->getCloseButton()->getBoundingBox();
    tap(3, Point(close.getMidX(), close.getMidY()));
    EXPECT_EQ(presses.tags, std::vector<int>({11, KPSnapshotLayer::kCloseButtonTag}));
    EXPECT_FALSE(layer->isVisible());

    tap(4, Point(30, 30));
    EXPECT_EQ(recorder.count("click"), 1) << "a hidden layer takes nothing";

    // The layer is already hidden here, and the owner is still told once more, which makes the
    // third press.
    layer->hide(true);
    EXPECT_EQ(presses.tags.back(), KPSnapshotLayer::kCloseButtonTag) << "hide(true) reports the close button";
    EXPECT_EQ(presses.tags.size(), 3u);
}

}  // namespace
