/*
 * Drives the photo frame from the pop-up menu's camera item to the host's answer. A tap opens a
 * sheet with a camera and an album button, the sheet leads to a chooser of frames, and the picked
 * frame is composed with both hands and written to the temporary folder. The host then gets its
 * path with action 30 and may answer with a picture, which is shown like a snapshot. Tests finish
 * the pending write with finishAll before they read files or messages, so disk speed does not
 * decide the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "MakeupSceneShowFixture.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "model/ModelLayer.h"
#include "stage/base/RefPtr.h"
#include "stage/base/StringFormat.h"
#include "stage/core/Director.h"
#include "stage/services/FileUtils.h"

namespace designtest {
namespace {

/// Everything of a hand node that the photo frame must give back.
struct HandState {
    stage::Node* parent;
    int index;
    int zOrder;
    stage::Point position;
    stage::Point anchor;
    float scaleX, scaleY, rotation;
    bool ignoresAnchor, visible;

    // The index among the siblings is kept beside the z-order, because nodes of equal z-order can
    // still change places. A node without a parent gets index -1.
    static HandState of(stage::Node* node) {
        stage::Node* parent = node->getParent();
        int index = -1;
        for (size_t i = 0; parent && i < parent->getChildren().size(); ++i) {
            if (parent->getChildren().at(i) == node) index = static_cast<int>(i);
        }
        return {parent,
                index,
                node->getLocalZOrder(),
                node->getPosition(),
                node->getAnchorPoint(),
                node->getScaleX(),
                node->getScaleY(),
                node->getRotation(),
                node->isIgnoreAnchorPointForPosition(),
                node->isVisible()};
    }
    // Compares the floats exactly and the parent by address, so a hand must get back its saved
    // values; a recomputed position that is off by rounding fails.
    bool operator==(const HandState&) const = default;
};

class MakeupSceneShowTest : public MakeupSceneShowFixture {
protected:
    void SetUp() override {
        MakeupSceneShowFixture::SetUp();
        // The host's camera answers with a picture of its own.
        cameraPicture = temporary + "camera-1.png";
        // One flat colour, so that the middle pixel can be checked whatever scaling the picture
        // goes through on its way to the screen.
        stage::Image photo;
        photo.initWithSize(300, 400);
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 300; ++x) photo.setPixel(x, y, stage::Color4B(200, 40, 90, 255));
        }
        ASSERT_TRUE(photo.saveToFile(cameraPicture));
        // Each message is recorded, even one that expects no reply. A question (action 3) stays
        // open while answer is empty, and a camera request (action 30) stays open while
        // cameraAnswers is false; tests then send the late answer themselves.
        transport.setSendHandler([this](int action, int tag, const std::string& argument, bool withCallback) {
            sent.emplace_back(action, argument);
            if (!withCallback) return;
            if (action == 3 && !answer.empty()) transport.answer(tag, answer, action);
            if (action == 30 && cameraAnswers) transport.answer(tag, cameraPicture, action);
        });
    }

    /// From the pop-up menu's camera item through the sheet's button to the frame chooser.
    void openFrameChooser(bool camera) {
        // An ASSERT in this helper leaves the helper alone and not the calling test, so a failure
        // here can be followed by more failures in the caller.
        tapMenuItem("camera");
        stepFrames(2);
        RVLayer* sheet = makeup->getActionSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->getChildrenCount(), 1u);
        stage::Node* sheetPicture = sheet->getChildren().at(0);
        ASSERT_EQ(sheetPicture->getChildrenCount(), 2u);
        // The sheet's picture holds the two buttons in a fixed order: child 0 is the camera, child
        // 1 the album.
        tapNode(sheetPicture->getChildren().at(camera ? 0 : 1));
        stepSeconds(2.1);  // the first chooser of frames glides by once
        ASSERT_EQ(makeup->getActionSheet(), nullptr);
        ASSERT_NE(makeup->getThemeScroller(), nullptr);
    }

    std::string cameraPicture;
    bool cameraAnswers = true;
};

TEST_F(MakeupSceneShowTest, FrameFromTheCameraGoesToTheHostAndItsPictureIsShownLikeASnapshot) {
    enterDesign();
    openFrameChooser(true);
    tapThemePicture("stage");
    EXPECT_EQ(makeup->getThemeScroller(), nullptr);
    EXPECT_EQ(makeup->getPhotoSource(), "camera");
    stepSeconds(0.2);
    // The request to the host follows the finished file, so the write is brought to its end before
    // the messages are read.
    RVScreenshotWriter::getInstance()->finishAll();
    stepFrames(2);

    const std::vector<std::string> events = argumentsOf(43);
    // Only the last two events are compared, in order: the source is reported on the sheet, the
    // frame on the pick. Earlier ones come from entering the scene and are left open.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "camera,together");
    EXPECT_EQ(events.back(), "chooseCover,stage");
    ASSERT_EQ(argumentsOf(30).size(), 1u);
    EXPECT_EQ(argumentsOf(30)[0], temporary + "photo_frame.png|0|1|1|0|0|camera");
    // The path is used up by the request. Without one, showARCCamera sends nothing, so the same
    // frame is not sent twice.
    EXPECT_TRUE(makeup->getPhotoFramePath().empty());

    // The answer: the picture fills the snapshot frame, without contest.
    stepSeconds(0.5);
    ASSERT_NE(makeup->getSnapshotLayer(), nullptr);
    EXPECT_TRUE(makeup->getSnapshotLayer()->isVisible());
    // The hand page's own snapshot has four buttons beside the close button; here the contest
    // button is the one left out.
    EXPECT_EQ(makeup->getSnapshotLayer()->getButtons().size(), 3u);
    stage::Image* shot = RVUtils::getLastScreenShotImage();
    ASSERT_NE(shot, nullptr);
    const stage::Color4B middle = shot->getPixel(shot->getWidth() / 2, shot->getHeight() / 2);
    // The channels may be off by 3, as the picture has been drawn and captured again since it was
    // made.
    EXPECT_NEAR(middle.r, 200, 3);
    EXPECT_NEAR(middle.g, 40, 3);
    EXPECT_EQ(cameraShots(), 1);
}

TEST_F(MakeupSceneShowTest, TheSheetSitsBesideTheCameraItemAndATapBesideItClosesIt) {
    enterDesign();
    tapMenuItem("camera");
    stepFrames(2);
    RVLayer* sheet = makeup->getActionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getLocalZOrder(), 1000);
    stage::Node* picture = sheet->getChildren().at(0);
    const stage::Node* item = makeup->getUINode("camera");
    // The item's position is relative to its parent, so it is converted to world space before it
    // is compared with the sheet's picture.
    const stage::Point at = item->getParent()->convertToWorldSpace(item->getPosition());
    // Half the scaled width plus 80: with a centred anchor, the picture's left edge lies 80 to the
    // right of the item's position.
    EXPECT_FLOAT_EQ(picture->getPositionX(),
                    at.x + picture->getContentSize().width * TO_SCALE_WIDTH / 2 + 80);
    EXPECT_FLOAT_EQ(picture->getPositionY(), at.y - 20);
    tapAt(stage::Point(700, 100));
    stepFrames(2);
    EXPECT_EQ(makeup->getActionSheet(), nullptr);
    EXPECT_EQ(makeup->getThemeScroller(), nullptr);
}

TEST_F(MakeupSceneShowTest, AlbumModeNamesItsSourceAndAFramePickedTwiceIsComposedOnce) {
    enterDesign();
    openFrameChooser(false);
    // The first pick closes the chooser that owns this picture, so a reference is held to keep it
    // valid for the second pick.
    stage::RefPtr<stage::Node> picture(themePicture("live"));
    ASSERT_NE(picture.get(), nullptr);
    // Called directly, because a second tap could no longer reach a picture of the closed chooser.
    makeup->photoFramePicked(picture.get(), nullptr);
    makeup->photoFramePicked(picture.get(), nullptr);
    EXPECT_EQ(makeup->getPhotoSource(), "album");
    stepSeconds(0.2);
    RVScreenshotWriter::getInstance()->finishAll();
    stepFrames(2);
    const std::vector<std::string> events = argumentsOf(43);
    EXPECT_EQ(std::count(events.begin(), events.end(), "chooseCover,live"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "camera,album"), 1);
    ASSERT_EQ(argumentsOf(30).size(), 1u);
    EXPECT_EQ(argumentsOf(30)[0], temporary + "photo_frame.png|0|1|1|0|0|album");
}

TEST_F(MakeupSceneShowTest, PhotoFrameComposesBothHandsAndPutsThemBackExactly) {
    enterDesign();
    // The hands are moved into the composition and back again; both states are taken before it so
    // that any trace left on the visible scene shows up.
    stage::Node* left = makeup->getLeftHand()->getHandLayout();
    stage::Node* right = makeup->getRightHand()->getHandLayout();
    const HandState leftBefore = HandState::of(left);
    const HandState rightBefore = HandState::of(right);

    const std::string path = makeup->savePhotoFrame("live");
    EXPECT_EQ(path, temporary + "photo_frame.png");
    EXPECT_TRUE(HandState::of(left) == leftBefore);
    EXPECT_TRUE(HandState::of(right) == rightBefore);

    // savePhotoFrame has already returned the path while the file may still be in writing, so the
    // write is finished before the file is opened.
    RVScreenshotWriter::getInstance()->finishAll();
    stage::RefPtr<stage::Image> composed(new stage::Image());
    // Drops the reference that new gave, which leaves the RefPtr as the sole owner.
    composed->release();
    ASSERT_TRUE(composed->initWithImageFile(path));
    stage::RefPtr<stage::Image> frame(new stage::Image());
    frame->release();
    ASSERT_TRUE(frame->initWithImageFile(std::string(VARNELLE_ASSET_DIR) + "/game/kits/show/live/live.png"));
    ASSERT_EQ(composed->getWidth(), frame->getWidth());
    ASSERT_EQ(composed->getHeight(), frame->getHeight());
    // The hands and the skin fill the frame's window in its lower part; its top is the frame alone.
    const int w = frame->getWidth();
    const int h = frame->getHeight();
    // The lower half must differ in more than a tenth of its pixels, the top eighth in less than a
    // fiftieth. For a 600 by 800 frame that is over 24000 of 240000 and under 1200 of 60000.
    EXPECT_GT(differingPixels(*composed, *frame, 0, h / 2, w, h / 2), w * h / 20);
    EXPECT_LT(differingPixels(*composed, *frame, 0, 0, w, h / 8), w * h / 400);
    // Nothing half-written beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
        // Matches by prefix, so a temporary file that carries the frame's name plus an ending is
        // counted too.
        files += entry.path().filename().string().rfind("photo_frame", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(MakeupSceneShowTest, FrameSkinFollowsTheHandSkinNumber) {
    struct Case {
        const char* skin;
        int frameSkin;
    };
    // The number is taken from a .png name, with or without its folder: 003.png gives
    // skin_003.png. A number above the range (007), an empty name and a .jpg all fall back to 1.
    for (const Case& c : {Case{"game/kits/hand_skin/common/003.png", 3}, Case{"004.png", 4},
                          Case{"game/kits/hand_skin/common/007.png", 1}, Case{"", 1}, Case{"002.jpg", 1}}) {
        EXPECT_EQ(MakeupScene::frameSkinFile(c.skin),
                  stage::formatString("game/kits/show/skin_%03i.png", c.frameSkin))
            << c.skin;
    }
}

TEST_F(MakeupSceneShowTest, WithoutAFrameOrAPathTheCameraIsNotOpened) {
    enterDesign();
    makeup->showARCCamera();
    // A frame that does not exist gives an empty path, and the camera call after it must stay as
    // silent as the one before any frame was made.
    EXPECT_TRUE(makeup->savePhotoFrame("nowhere").empty());
    makeup->showARCCamera();
    stepFrames(2);
    EXPECT_TRUE(argumentsOf(30).empty());
}

TEST_F(MakeupSceneShowTest, AFrameThatCannotBeWrittenIsToldAndOpensNoCamera) {
    enterDesign();
    openFrameChooser(true);
    // A disk that stays full from the frame's first file operation on.
    stage::FileUtils::getInstance()->setFaultPlanForTests({1, true, ENOSPC, false});
    tapThemePicture("live");
    stepSeconds(0.2);
    RVScreenshotWriter::getInstance()->finishAll();
    stepFrames(2);
    // FileUtils is one shared instance, so the plan is cleared here or it would go on failing
    // later file operations.
    stage::FileUtils::getInstance()->setFaultPlanForTests({});
    EXPECT_TRUE(argumentsOf(30).empty());
    const std::vector<std::string> messages = argumentsOf(7);
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "Oops!|The photo frame could not be made. Please try again!"),
              1);
    EXPECT_FALSE(std::filesystem::exists(temporary + MakeupScene::kPhotoFrameFile));
}

TEST_F(MakeupSceneShowTest, ASceneThatGoesWhileTheFrameIsWrittenOrTheCameraIsOpenHearsNothing) {
    enterDesign();
    openFrameChooser(true);
    tapThemePicture("live");
    // One frame lets the pick take effect, and the scene is then replaced before the writer is
    // waited for, so the end of the write finds its scene gone.
    stepFrames(1);
    director()->replaceScene(stage::Scene::create());
    stepFrames(2);
    RVScreenshotWriter::getInstance()->finishAll();
    stepSeconds(0.3);
    EXPECT_TRUE(argumentsOf(30).empty());

    // The camera open when the scene goes: its late answer is dropped.
    cameraAnswers = false;
    enterScene();
    stepSeconds(0.5);
    openFrameChooser(true);
    tapThemePicture("live");
    stepSeconds(0.2);
    RVScreenshotWriter::getInstance()->finishAll();
    stepFrames(2);
    // Exactly one request: the one of the second scene. The first scene's frame was written but
    // never sent.
    ASSERT_EQ(argumentsOf(30).size(), 1u);
    director()->replaceScene(stage::Scene::create());
    stepFrames(2);
    transport.answer(MakeupScene::kCameraTag, cameraPicture, 30);
    stepFrames(2);
    // A picture that was accepted would have been shown like a snapshot, with the shutter sound.
    EXPECT_EQ(cameraShots(), 0);
}

}  // namespace
}  // namespace designtest
