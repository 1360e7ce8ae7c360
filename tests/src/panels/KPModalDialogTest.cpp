// The modal dialog through the real dispatcher on the manual clock: touches
// outside the panel are swallowed and reported once, the panel's own buttons
// work, the mask fade reverses from wherever it is, the two animation types,
// and closing with and without removal.
#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "panels/KPModalDialog.h"
#include "stage/core/LayerColor.h"
#include "support/Matchers.h"

using kp::KPModalDialog;
using stage::Point;
using stage::Rect;
using stage::test::RectNear;

namespace {

class KPModalDialogTest : public paneltest::PanelsFixture {
protected:
    /// A clickable panel of "b.png" (50 x 30) at the window's centre, at scale 2, in a dialog on the scene.
    KPModalDialog* addDialog() {
        panel = RVSprite::create("b.png");
        panel->setPosition(384, 512);
        panel->setScale(2);
        panel->setOnClick(&panelClicks, rvtouch_selector(rvtest::Recorder::click));
        KPModalDialog* dialog = KPModalDialog::create(panel);
        dialog->setOnClickOutside(&outside, rvtouch_selector(rvtest::Recorder::click));
        scene->addChild(dialog, 10);
        return dialog;
    }
    int maskOpacity(KPModalDialog* dialog) const { return dialog->getMask()->getOpacity(); }

    /// A layer panel of 300 x 200 centred on the window (as layouts are) with
    /// a button "a.png" near its top-left corner at touch priority -128.
    KPModalDialog* addLayerDialog() {
        layerPanel = RVLayer::create();
        layerPanel->setContentSize(stage::Size(300, 200));
        layerPanel->ignoreAnchorPointForPosition(false);
        layerPanel->setAnchorPoint(Point(0.5f, 0.5f));
        layerPanel->setPosition(384, 512);
        button = RVSprite::create("a.png");
        button->setPosition(60, 160);
        button->setOnClick(&panelClicks, rvtouch_selector(rvtest::Recorder::click));
        button->setNewTouchPriority(-128);
        layerPanel->addChild(button);
        KPModalDialog* dialog = KPModalDialog::create(layerPanel);
        scene->addChild(dialog, 10);
        return dialog;
    }

    RVSprite* panel = nullptr;
    RVLayer* layerPanel = nullptr;
    RVSprite* button = nullptr;
    rvtest::Recorder panelClicks;
    rvtest::Recorder outside;
};

TEST_F(KPModalDialogTest, CreateNeedsContent) { EXPECT_EQ(KPModalDialog::create(nullptr), nullptr); }

TEST_F(KPModalDialogTest, OutsideTapsAreSwallowedAndReportedOnceWhilePanelButtonsWork) {
    addClickSprite(Point(100, 100), recorder);  // something underneath
    KPModalDialog* dialog = addDialog();

    // Closed, the dialog takes nothing.
    tap(1, Point(100, 100));
    EXPECT_EQ(recorder.count("click"), 1);
    EXPECT_EQ(outside.count("click"), 0);

    dialog->show(kp::kKPModalDialogAnimationPop);
    stepSeconds(0.5);
    tap(2, Point(100, 100));
    EXPECT_EQ(recorder.count("click"), 1) << "nothing underneath reacts";
    EXPECT_EQ(outside.count("click"), 1);

    tap(3, Point(384, 512));
    EXPECT_EQ(panelClicks.count("click"), 1);
    EXPECT_EQ(outside.count("click"), 1) << "a tap on the panel is not an outside click";

    // A second finger outside while the first is held does not reach underneath.
    begin(4, Point(700, 900));
    tap(5, Point(100, 100));
    end(4, Point(700, 900));
    EXPECT_EQ(recorder.count("click"), 1);
    EXPECT_EQ(outside.count("click"), 2) << "only the first finger makes a click";

    // A drag outside is swallowed but is not a click.
    begin(6, Point(100, 100));
    move(6, Point(160, 100));
    end(6, Point(160, 100));
    EXPECT_EQ(outside.count("click"), 2);
    EXPECT_EQ(recorder.count("click"), 1);
}

TEST_F(KPModalDialogTest, NothingUnderneathReactsToATouchOnThePanelWhileTheButtonsWork) {
    // Something underneath the whole panel, at the default priority.
    RVSprite* below = addClickSprite(Point(384, 512), recorder);
    below->setScale(20);
    KPModalDialog* dialog = addLayerDialog();
    dialog->show(kp::kKPModalDialogAnimationPop);
    stepSeconds(0.5);
    const Point onButton = layerPanel->convertToWorldSpace(Point(60, 160));
    const Point gap(384, 470);

    tap(1, gap);
    EXPECT_EQ(recorder.count("click"), 0) << "a tap between the panel's buttons stays on the panel";
    tap(2, onButton);
    EXPECT_EQ(panelClicks.count("click"), 1);
    EXPECT_EQ(recorder.count("click"), 0) << "a button's tap does not go on underneath";
    // A second finger on the button while the first holds the panel.
    begin(3, gap);
    tap(4, onButton);
    end(3, gap);
    EXPECT_EQ(recorder.count("click"), 0);
    // Closing: the panel's buttons are off, and the panel still blocks until it is hidden.
    dialog->close(false);
    stepSeconds(0.3);
    tap(5, onButton);
    tap(6, gap);
    EXPECT_EQ(recorder.count("click"), 0);
    EXPECT_EQ(panelClicks.count("click"), 1);
    stepSeconds(0.4);
    tap(7, gap);
    EXPECT_EQ(recorder.count("click"), 1) << "a hidden dialog takes nothing";
}

TEST_F(KPModalDialogTest, ShieldComesAfterThePanelsHighestTouchPriority) {
    KPModalDialog* dialog = addLayerDialog();
    EXPECT_EQ(dialog->getShieldTouchPriority(), KPModalDialog::kContentTouchPriority + 1);
    button->setNewTouchPriority(5);
    EXPECT_EQ(dialog->getShieldTouchPriority(), 6);
}

TEST_F(KPModalDialogTest, MaskReachesItsOpacityInHalfASecondAndFadesBackFromWhereverItIs) {
    struct Case {
        double closeAfter;  // seconds after show
    };
    const Case cases[] = {{0.0}, {0.1}, {0.25}, {0.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAfter);
        KPModalDialog* dialog = addDialog();
        dialog->show(kp::kKPModalDialogAnimationPop);
        stepSeconds(c.closeAfter);
        int reached = maskOpacity(dialog);
        int expected = std::min(150, static_cast<int>(c.closeAfter * 300 + 1e-6));
        EXPECT_NEAR(reached, expected, 6);  // one frame may hold one or two 0.01 s ticks
        dialog->close(false);
        // 0.1 s later it has gone down by 30 from there, not from 150.
        stepSeconds(0.1);
        EXPECT_NEAR(maskOpacity(dialog), std::max(0, reached - 30), 6);
        stepSeconds(0.5);
        EXPECT_EQ(maskOpacity(dialog), 0);
        dialog->removeFromParent();
    }
    KPModalDialog* dialog = addDialog();
    dialog->show(1);
    stepSeconds(0.5);
    EXPECT_EQ(maskOpacity(dialog), 150);
    EXPECT_FALSE(dialog->isScheduled(schedule_selector(KPModalDialog::fadeInMaskLayerTimer)));
}

TEST_F(KPModalDialogTest, MaskCoversTheWindowInTheDialogsSpace) {
    KPModalDialog* dialog = addDialog();
    dialog->setPosition(100, 50);
    dialog->setScale(0.5f);
    for (int round = 0; round < 2; ++round) {  // a second show gives the same cover
        dialog->show(1);
        stage::LayerColor* mask = dialog->getMask();
        Rect world = dialog->getNodeToWorldTransform().apply(mask->getBoundingBox());
        EXPECT_THAT(world, RectNear(Rect(0, 0, 768, 1024), 1e-2));
        dialog->close(false);
        stepSeconds(0.7);
    }
}

TEST_F(KPModalDialogTest, PopAnimationScalesThroughItsStepsFromTheRestScale) {
    KPModalDialog* dialog = addDialog();
    dialog->show(kp::kKPModalDialogAnimationPop);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);  // 0.5 x the rest scale 2
    EXPECT_FALSE(panel->isVisible());
    const struct {
        double after;
        float scale;
    } steps[] = {{0.2, 2.4f}, {0.1, 1.6f}, {0.1, 2.0f}};
    for (const auto& s : steps) {
        stepSeconds(s.after);
        EXPECT_NEAR(panel->getScale(), s.scale, 0.03f);
        EXPECT_TRUE(panel->isVisible());
    }
    dialog->close(false);
    EXPECT_FALSE(dialog->isShowing());
    stepSeconds(0.2);
    EXPECT_NEAR(panel->getScale(), 2.6f, 0.03f);
    stepSeconds(0.2);
    EXPECT_NEAR(panel->getScale(), 0.2f, 0.05f);
    stepFrames(1);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(KPModalDialogTest, EaseBackCloseFadesThePanelAndTheNextShowBringsItBack) {
    KPModalDialog* dialog = addDialog();
    dialog->show(kp::kKPModalDialogAnimationEaseBack);
    stepSeconds(0.5);
    EXPECT_NEAR(panel->getScale(), 2.0f, 1e-3);
    dialog->close(false);
    stepSeconds(0.7);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_FALSE(dialog->isVisible());

    dialog->show(kp::kKPModalDialogAnimationEaseBack);
    stepSeconds(0.5);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_NEAR(panel->getScale(), 2.0f, 1e-3);
}

TEST_F(KPModalDialogTest, EaseBackCloseFadesEveryNodeOfALayerPanelAndTheNextShowGivesThemBack) {
    KPModalDialog* dialog = addLayerDialog();
    RVSprite* faint = RVSprite::create("b.png");
    faint->setOpacity(128);
    layerPanel->addChild(faint);
    dialog->show(kp::kKPModalDialogAnimationEaseBack);
    stepSeconds(0.5);
    dialog->close(false);
    stepSeconds(0.25);
    EXPECT_NEAR(button->getOpacity(), 128, 8) << "half-way, the panel is half faded";
    EXPECT_NEAR(faint->getOpacity(), 64, 8);
    stepSeconds(0.3);
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_EQ(faint->getOpacity(), 0);
    EXPECT_FALSE(layerPanel->isVisible());

    // A close during the fade-in of the next show keeps the original opacities.
    stepSeconds(0.2);
    dialog->show(kp::kKPModalDialogAnimationEaseBack);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(faint->getOpacity(), 128);
    stepSeconds(0.1);
    dialog->close(false);
    stepSeconds(0.7);
    dialog->show(kp::kKPModalDialogAnimationEaseBack);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(faint->getOpacity(), 128);
}

TEST_F(KPModalDialogTest, CloseHidesAfterSixTenthsAndRemovesAfterSevenTenths) {
    KPModalDialog* dialog = addDialog();
    dialog->retain();  // to look at it after removal
    dialog->show(1);
    stepSeconds(0.5);
    EXPECT_TRUE(dialog->isShowing());
    dialog->close(true);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_TRUE(dialog->isVisible());
    // Frames of 1/60 s: 35 frames are 0.583 s, 37 are 0.617 s, 41 are 0.683 s, 43 are 0.717 s.
    stepFrames(35);
    EXPECT_TRUE(dialog->isVisible());
    stepFrames(2);
    EXPECT_FALSE(dialog->isVisible());
    stepFrames(4);
    EXPECT_EQ(dialog->getParent(), scene);
    stepFrames(2);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

TEST_F(KPModalDialogTest, ShowWhileVisibleAndCloseWhileClosedDoNothing) {
    KPModalDialog* dialog = addDialog();
    dialog->close(false);
    stepFrames(1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0u);

    dialog->show(1);
    dialog->show(2);
    EXPECT_EQ(dialog->getAnimationType(), 1);

    // Closing, but still visible: show waits until the dialog is hidden; then it shows again.
    dialog->close(false);
    dialog->show(2);
    EXPECT_FALSE(dialog->isShowing());
    stepSeconds(0.7);
    dialog->show(2);
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->getAnimationType(), 2);
}

}  // namespace
