/*
 * Covers the snapshot from the photo item to what its buttons send: the controls hidden for it,
 * the contest offered on the hand page alone, the logo and the missing hint in the capture, and
 * the mail, upload, contest and album pictures. The photo item ignores taps for two seconds after
 * it is used, so tests wait between snapshots. RVUtils keeps one last capture, shared by the scene
 * and the tests, so a picture needed after the next capture is held in a RefPtr.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MakeupSceneShowFixture.h"
#include "app/GameSettings.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "model/ModelLayer.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"

namespace designtest {
namespace {

class MakeupSceneSnapshotTest : public MakeupSceneShowFixture {
protected:
    void openNail(int nail) {
        // The nails are tap areas keyed by number, so 2 becomes click_rect_2. The half second lets
        // the change to the finger page finish before the page is checked.
        tapNode(makeup->getCurrentHand()->getHandLayout()->getSubLayerByKey(
            ("click_rect_" + std::to_string(nail)).c_str()));
        stepSeconds(0.5);
        ASSERT_EQ(makeup->getCurrentHand()->getPage(), kPageFinger);
    }
    // The close button comes first and the others follow in the layer's order, so tests compare
    // order as well as content. A snapshot layer must exist.
    std::vector<int> buttonTags() const {
        std::vector<int> tags;
        kp::KPSnapshotLayer* layer = makeup->getSnapshotLayer();
        if (layer->getCloseButton()) tags.push_back(layer->getCloseButton()->getTag());
        for (RVSprite* button : layer->getButtons()) tags.push_back(button->getTag());
        return tags;
    }
    // Counts the layers among the scene's direct children, hidden ones included, which shows a
    // replaced layer that was left behind.
    int snapshotLayers() const {
        int n = 0;
        for (stage::Node* child : makeup->getChildren())
            n += dynamic_cast<kp::KPSnapshotLayer*>(child) ? 1 : 0;
        return n;
    }
    /// The controls a snapshot hides, for the page shown.
    std::vector<stage::Node*> controls() const {
        // The page decides which of the two control panels belongs to the list, so it has to be
        // called again after a change of page.
        const bool finger = makeup->getCurrentHand()->getPage() == kPageFinger;
        return {makeup->getPopMenu(), finger ? makeup->getFingerUI() : makeup->getHandUI(),
                makeup->getUINode("bottom_bg"), makeup->getMenuScroller(), makeup->getUINode("bottom_frame")};
    }
};

TEST_F(MakeupSceneSnapshotTest, HandPageOffersTheContestAndTheFingerPageDoesNot) {
    enterDesign();
    takeSnapshot();
    ASSERT_NE(makeup->getSnapshotLayer(), nullptr);
    EXPECT_TRUE(makeup->getSnapshotLayer()->isVisible());
    // 3104 is the close button and 136 the contest; the finger page's list further down is the
    // same without 136.
    EXPECT_EQ(buttonTags(), (std::vector<int>{3104, 136, 104, 102, 110}));
    ASSERT_NE(makeup->getTutorialLayer(), nullptr);
    EXPECT_TRUE(makeup->getTutorialLayer()->isVisible());  // only the capture leaves the hint out
    EXPECT_FLOAT_EQ(snapshotButton(136)->getScale(), 0.65f * TO_SCALE_WIDTH);
    EXPECT_FLOAT_EQ(snapshotButton(3104)->getScale(), TO_SCALE_WIDTH);
    EXPECT_EQ(cameraShots(), 1);
    EXPECT_EQ(argumentsOf(43).back(), "camera,classic");
    for (stage::Node* control : controls()) EXPECT_FALSE(control->isVisible());

    tapSnapshotButton(3104);
    stepFrames(2);
    for (stage::Node* control : controls()) EXPECT_TRUE(control->isVisible());
    // Closing also lets go of the captured texture, not just of the layer's visibility.
    EXPECT_EQ(RVUtils::getLastScreenShotTexture(), nullptr);

    openNail(2);
    // Waits out the photo item's two seconds; otherwise the next tap on it would be ignored and
    // the old layer would be checked.
    stepSeconds(2.0);
    takeSnapshot();
    EXPECT_EQ(buttonTags(), (std::vector<int>{3104, 104, 102, 110}));
    for (stage::Node* control : controls()) EXPECT_FALSE(control->isVisible());
    EXPECT_EQ(snapshotLayers(), 1);  // the new snapshot replaced the old layer
}

TEST_F(MakeupSceneSnapshotTest, ASecondTapWithinTwoSecondsDoesNothing) {
    enterDesign();
    takeSnapshot();
    // Held so that the first layer's address cannot be given to the second one, which would spoil
    // the comparison of pointers at the end.
    stage::RefPtr<kp::KPSnapshotLayer> first(makeup->getSnapshotLayer());
    tapSnapshotButton(3104);
    stepFrames(2);
    tapMenuItem("photo");  // 0.7 s after the first
    stepSeconds(0.7);
    // The ignored tap neither makes a new layer nor shows the closed one again.
    EXPECT_EQ(makeup->getSnapshotLayer(), first.get());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(cameraShots(), 1);
    EXPECT_EQ(makeup->getHandUI()->isVisible(), true);

    // With the two waits of 0.7 s this makes at least 2.4 s since the first snapshot, past the
    // limit of two seconds.
    stepSeconds(1.0);
    takeSnapshot();
    EXPECT_NE(makeup->getSnapshotLayer(), first.get());
    EXPECT_EQ(cameraShots(), 2);
}

TEST_F(MakeupSceneSnapshotTest, ClosingKeepsTheItemPanelWhereItWasAndBringsTheBannerBack) {
    enterDesign();
    auto* panel = dynamic_cast<RVLayer*>(makeup->getUINode("bottom_frame"));
    // The item panel is closed at this point. Closing the snapshot must make it visible again
    // without sliding it up or enabling it.
    const stage::Point down = panel->getPosition();
    // The banner's hide (13) and show (12) are counted from here, as entering the scene has
    // already sent some of them.
    const int hides = sentCount(13);
    const int shows = sentCount(12);
    takeSnapshot();
    EXPECT_EQ(sentCount(13), hides + 1);
    tapSnapshotButton(3104);
    stepSeconds(0.5);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(panel->getPosition(), down);
    EXPECT_TRUE(makeup->getPopMenu()->isEnabled());
    EXPECT_EQ(sentCount(12), shows + 1);
    EXPECT_EQ(sentCount(31), 1);  // the interstitial
}

TEST_F(MakeupSceneSnapshotTest, TheLogoIsOnlyInTheCaptureInTheCornerAwayFromTheHand) {
    enterDesign();
    // The left hand goes first because the scene starts with it; the second round closes the
    // snapshot and switches hands.
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right hand" : "left hand");
        if (right) {
            tapSnapshotButton(3104);
            stepSeconds(2.1);
            tapUI("right_hand");
            stepSeconds(2.1);  // the photo item shares the hand button's throttle
        }
        takeSnapshot();
        // The reference keeps this capture alive when captureScreen below replaces the last image.
        stage::RefPtr<stage::Image> withLogo(RVUtils::getLastScreenShotImage());
        ASSERT_NE(withLogo.get(), nullptr);
        // The same screen without the snapshot: the logo is gone from the scene.
        makeup->getSnapshotLayer()->setVisible(false);
        // The snapshot layer is hidden for this capture, or its frame and buttons would be
        // compared with the bare scene.
        RVUtils::captureScreen(makeup, true);
        makeup->getSnapshotLayer()->setVisible(true);
        stage::Image* plain = RVUtils::getLastScreenShotImage();
        ASSERT_NE(plain, nullptr);
        const int w = plain->getWidth();
        const int h = plain->getHeight();
        const int boxW = w / 4;
        const int boxH = h / 10;
        // Rows count from the top, so h - boxH starts the lowest tenth of the picture, and each
        // box is a quarter of the width.
        const int left = differingPixels(*withLogo, *plain, 0, h - boxH, boxW, boxH);
        const int rightCorner = differingPixels(*withLogo, *plain, w - boxW, h - boxH, boxW, boxH);
        // The logo sits at the bottom left for the right hand and at the bottom right for the left
        // hand. In a 768 by 1024 capture a box has 192 x 102 = 19584 pixels: over 1958 must differ
        // in the logo's corner, under 195 in the other.
        EXPECT_GT(right ? left : rightCorner, boxW * boxH / 10);
        // The theme's fireworks still sparkle a little between the two captures.
        EXPECT_LT(right ? rightCorner : left, boxW * boxH / 100);
    }
}

TEST_F(MakeupSceneSnapshotTest, TheNailHintIsLeftOutOfTheCapture) {
    enterDesign();
    RVLayer* hints = makeup->getTutorialLayer()->getSubLayerByKey("left_nail");
    ASSERT_NE(hints, nullptr);
    stage::Node* shown = nullptr;
    for (stage::Node* picture : hints->getChildren()) {
        if (picture->isVisible()) shown = picture;
    }
    ASSERT_NE(shown, nullptr);
    // The hint's running actions would change its opacity during the waits below. Stopped and
    // fully opaque, it is sure to show in the second capture.
    shown->stopAllActions();
    shown->setOpacity(255);
    takeSnapshot();
    stage::RefPtr<stage::Image> snapshot(RVUtils::getLastScreenShotImage());
    makeup->getSnapshotLayer()->setVisible(false);
    RVUtils::captureScreen(makeup, true);
    stage::Image* withHint = RVUtils::getLastScreenShotImage();
    // The hint's box, in the captures' pixels (rows from the top).
    const stage::Rect box = RVUtils::calculateAABBInWorld(shown);
    // Turns scene units into capture pixels: a capture 1536 wide of a scene 768 wide gives 2.
    const float scale = static_cast<float>(withHint->getWidth()) / director()->getVisibleSize().width;
    const int x = static_cast<int>(box.getMinX() * scale);
    // The scene's y grows upwards and the image's rows downwards, so the box's upper edge becomes
    // its first row. With scale 2, height 2048 and an upper edge at 300 that is 2048 - 600 = 1448.
    const int y = withHint->getHeight() - static_cast<int>(box.getMaxY() * scale);
    const int w = static_cast<int>(box.size.width * scale);
    const int h = static_cast<int>(box.size.height * scale);
    // A tenth of the box is enough, since the hint need not fill its bounding box.
    EXPECT_GT(differingPixels(*snapshot, *withHint, x, y, w, h), w * h / 10);
}

TEST_F(MakeupSceneSnapshotTest, MailAndUploadSendTheSavedPictureWithTheirTexts) {
    enterDesign();
    takeSnapshot();
    tapSnapshotButton(102);
    const std::string picture = temporary + "screenshot.jpg";
    ASSERT_EQ(argumentsOf(2).size(), 1u);
    EXPECT_EQ(
        argumentsOf(2)[0],
        std::string("|Varnelle!|Look at the best app for you!\n\nIt's the funnest game for Girls.\n\nHere "
                    "is a link to Varnelle in the App Store: ") +
            GameSettings::StoreWebLink + "|" + picture);
    stage::RefPtr<stage::Image> saved(new stage::Image());
    saved->release();
    // Read without finishAll: the file must be complete by the time the mail message goes out, as
    // the host may open it at once.
    ASSERT_TRUE(saved->initWithImageFile(picture));
    stage::Image* shot = RVUtils::getLastScreenShotImage();
    EXPECT_EQ(saved->getWidth(), shot->getWidth());
    EXPECT_EQ(saved->getHeight(), shot->getHeight());

    stepSeconds(0.6);
    tapSnapshotButton(104);
    ASSERT_EQ(argumentsOf(8).size(), 1u);
    EXPECT_EQ(argumentsOf(8)[0], std::string(GameSettings::FacebookAppId) + "|" + picture + "|");
}

TEST_F(MakeupSceneSnapshotTest, ContestAsksFirstAndMailsTheEntryOnYes) {
    enterDesign();
    takeSnapshot();
    // Set before the tap, because the tap sends the question and the reply is taken from this
    // field.
    answer = "No";
    tapSnapshotButton(136);
    stepFrames(2);
    ASSERT_EQ(argumentsOf(3).size(), 1u);
    EXPECT_EQ(
        argumentsOf(3)[0],
        "Best Nails of the Week!| Challenge for the weekly nails award. Send us the awesome photos about "
        "your design.");
    // A No ends it there: no mail is sent.
    EXPECT_TRUE(argumentsOf(2).empty());

    answer = "Yes";
    stepSeconds(0.6);
    tapSnapshotButton(136);
    stepFrames(2);
    EXPECT_EQ(argumentsOf(43).back(), "contest");
    ASSERT_EQ(argumentsOf(2).size(), 1u);
    EXPECT_EQ(argumentsOf(2)[0],
              std::string(GameSettings::ContestAddress) +
                  "|Submit for Nail Design Contest!|Tell us your story about Nail Design.|" + temporary +
                  "screenshot.jpg");
}

TEST_F(MakeupSceneSnapshotTest, AlbumPictureIsNamedByTheTimeAndAnnouncedOnceWritten) {
    enterDesign();
    takeSnapshot();
    tapSnapshotButton(110);
    EXPECT_EQ(sentCount(17), 0);  // still being written
    RVScreenshotWriter::getInstance()->finishAll();
    // The announcement follows the end of the write, so the host is never told of a file that is
    // still incomplete.
    ASSERT_EQ(argumentsOf(17).size(), 1u);
    const std::string path = argumentsOf(17)[0];
    EXPECT_EQ(std::filesystem::path(path).parent_path().string(), album);
    const std::string name = std::filesystem::path(path).filename().string();
    // "Varnelle", fourteen digits of the local time, ".jpg".
    EXPECT_TRUE(name.size() == 26 && name.rfind("Varnelle", 0) == 0 && name.substr(22) == ".jpg" &&
                name.find_first_not_of("0123456789", 8) == 22)
        << name;
    stage::RefPtr<stage::Image> saved(new stage::Image());
    saved->release();
    ASSERT_TRUE(saved->initWithImageFile(path));
    EXPECT_EQ(saved->getWidth(), RVUtils::getLastScreenShotImage()->getWidth());
    // The folder holds the picture alone: nothing half-written is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(album))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(MakeupSceneSnapshotTest, AContestQuestionLeftOpenReachesNoSceneThatIsGone) {
    enterDesign();
    takeSnapshot();
    answer.clear();  // the host does not answer yet
    tapSnapshotButton(136);
    stepFrames(2);
    // The scene goes while its question is open; the answer sent below carries the question's own
    // tag and would have mailed the entry.
    director()->replaceScene(stage::Scene::create());
    stepFrames(2);
    transport.answer(MakeupScene::kAskContest, "Yes", 3);
    stepFrames(2);
    EXPECT_TRUE(argumentsOf(2).empty());
}

}  // namespace
}  // namespace designtest
