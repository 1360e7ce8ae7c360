// MakeupScene's show stage: the camera-or-album sheet of the pop-up menu,
// the photo-frame chooser, both designed hands and the skin composed into
// the chosen theme's frame (placed by the show table, the hands put back
// exactly as they were), the frame handed to the host's camera screen once
// its file is whole, and the host's finished picture shown like a snapshot.
#include <string>

#include "app/GameApplication.h"
#include "design/MakeupScene.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVScreenshotWriter.h"
#include "framework/utils/RVUtils.h"
#include "model/CategoryInfo.h"
#include "model/ModelLayer.h"
#include "panels/KPSnapshotLayer.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/base/StringFormat.h"
#include "stage/core/Director.h"
#include "stage/image/Image.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Renderer.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

using stage::Point;
using stage::Size;

namespace {

constexpr const char* kTag = "MakeupScene";
constexpr const char* kCameraButtonFile = "game/kits/show/001.png";
constexpr const char* kAlbumButtonFile = "game/kits/show/002.png";
/// The show table's hand positions are from the frame's centre line, 681 up from the bottom.
const Point kShowOrigin(384, 681);
constexpr float kSkinDrop = 373;
constexpr float kSkinScale = 1.01f;
constexpr float kCameraDelay = 0.1f;
constexpr int kCameraPictureZOrder = 5000;
/// Told to the player when the frame for the camera cannot be made or kept.
constexpr const char* kPhotoFrameFailedMessage = "Oops!|The photo frame could not be made. Please try again!";

/// What a hand node was before it went into the frame.
struct SavedHand {
    // A plain pointer: the reference that keeps the node alive between its two parents is taken in
    // step 4 of savePhotoFrame and released in step 6.
    RVLayer* node = nullptr;
    stage::RefPtr<RVLayer> scratch;  // its transform, look and state
    // Not retained, which relies on the parent staying in place during the one call of
    // savePhotoFrame.
    stage::Node* parent = nullptr;
    int zOrder = 0;
    bool ignoresAnchor = false;
};

}  // namespace

// Picks the frame's skin picture by the last part of the hand's skin file: a name ending in
// "003.png" gives "game/kits/show/skin_003.png". There are four numbers; an empty name or any
// other ending gives skin 1.
std::string MakeupScene::frameSkinFile(const std::string& handSkinFile) {
    const std::string file = handSkinFile.empty() ? "001.png" : handSkinFile;
    int number = 1;
    for (int i = 1; i <= 4; ++i) {
        if (RVUtils::endWith(file, stage::formatString("%03i.png", i))) {
            number = i;
            break;
        }
    }
    return stage::formatString("game/kits/show/skin_%03i.png", number);
}

// Opens the camera-or-album sheet beside the given point. A set actionSheet means one is already
// open, so a second call does nothing. The layer behind it covers the whole window, and a tap on
// it closes the sheet.
void MakeupScene::showActionSheet(const Point& point) {
    if (actionSheet) return;
    const Size win = stage::Director::getInstance()->getWinSize();
    const std::string file = stage::formatString("game/kits/show/%s/001.png", currentThemeName().c_str());
    RVSprite* sheet = RVSprite::create(file);
    // The picture is loaded before the layer is made, so a failure leaves actionSheet null and the
    // next tap can try again.
    if (!sheet) {
        stage::log(stage::kLogWarn, kTag, "no action sheet %s", file.c_str());
        return;
    }
    actionSheet = RVLayer::create();
    actionSheet->setContentSize(win);
    actionSheet->setCustomizeTouchRect(stage::Rect(0, 0, win.width, win.height), false);
    actionSheet->setClickAble(true);
    actionSheet->noClickMoveEffect();
    actionSheet->setSwallowTouches(true);
    actionSheet->setNewTouchPriority(kActionSheetPriority);
    actionSheet->setOnClick(this, rvtouch_selector(MakeupScene::removeActionSheet));

    const std::string device = RVUtils::getDeviceType();
    const float scale = TO_SCALE_WIDTH * (device == "iPhone" || device == "iPhone5" ? 1.3f : 1.0f);
    sheet->setScale(scale);
    // Places the sheet's left edge 80 to the right of the point, given a centred anchor: a sheet
    // 200 wide at scale 1 gets its centre at x + 180.
    sheet->setPosition(point.x + sheet->getContentSize().width * scale / 2 + 80, point.y - 20);
    actionSheet->addChild(sheet);

    const Size size = sheet->getContentSize();
    // Positions are in the sheet's own unscaled coordinates because the buttons are its children
    // and take on its scale. A missing picture costs only that one button.
    auto button = [&](const char* picture, const Point& anchor, float y, SEL_RVTouchHandler handler) {
        RVSprite* item = RVSprite::create(picture);
        if (!item) {
            stage::log(stage::kLogWarn, kTag, "no action sheet button %s", picture);
            return;
        }
        item->setAnchorPoint(anchor);
        item->setPosition(size.width / 2 + 10, y);
        item->setNewTouchPriority(kActionSheetButtonPriority);
        item->defaultClickMoveEffect();
        item->setOnClick(this, handler);
        sheet->addChild(item);
    };
    // The camera button hangs by its top edge 8 below the sheet's top, and the album button stands
    // on its bottom edge 8 above the sheet's bottom, so neither position depends on the button's
    // height.
    button(kCameraButtonFile, Point(0.5f, 1), size.height - 8, rvtouch_selector(MakeupScene::showWithCamera));
    button(kAlbumButtonFile, Point(0.5f, 0), 8, rvtouch_selector(MakeupScene::showWithAlbum));
    addChild(actionSheet, kSnapshotZOrder);
}

void MakeupScene::removeActionSheet(stage::Node*, void*) {
    if (!actionSheet) return;
    // The sheet goes from inside one of its own touch handlers: it lives to the end of the frame.
    actionSheet->retain();
    actionSheet->autorelease();
    actionSheet->removeFromParentAndCleanup(true);
    // A null pointer is what allows showActionSheet to open the next sheet.
    actionSheet = nullptr;
}

void MakeupScene::showWithCamera(stage::Node*, void*) {
    // The chooser is opened for a purpose, and photoFramePicked later tells camera from album by
    // comparing the picture's tag with that same value.
    setupOptionalThemes(true, kChooserFrameCamera, true);
    removeActionSheet(nullptr, nullptr);
}

void MakeupScene::showWithAlbum(stage::Node*, void*) {
    setupOptionalThemes(true, kChooserFrameAlbum, true);
    removeActionSheet(nullptr, nullptr);
}

// Builds the photo frame for the chosen theme, closes the chooser and opens the camera shortly
// after. The picture is disabled first, so a second tap on it cannot start the work again.
void MakeupScene::photoFramePicked(stage::Node* node, void*) {
    auto* picture = dynamic_cast<RVSprite*>(node);
    if (!picture || !picture->isEnabled()) return;
    picture->setEnabled(false, false);
    stage::log(stage::kLogDebug, "RVUtils", "%s: %s", "photoFramePicked", "show arc camera");
    auto* name = dynamic_cast<stage::String*>(picture->getUserObject());
    // The name and the purpose are copied out now, because closing the chooser below takes the
    // picture and its user object away.
    const std::string theme = name ? name->getString() : std::string();
    const bool camera = picture->getTag() == kChooserFrameCamera;

    photoFramePath = savePhotoFrame(theme.c_str());
    // The steps below still run after a failure, so the chooser closes as usual; showARCCamera
    // then finds an empty path and opens nothing.
    if (photoFramePath.empty()) RVUtils::showMessage(kPhotoFrameFailedMessage);
    setupOptionalThemes(false, kChooserThemes, false);  // the picture goes with the chooser
    photoSource = camera ? "camera" : "album";
    RVUtils::umengEvent0(stage::formatString("camera,%s", camera ? "together" : "album").c_str());
    RVUtils::umengEvent0(stage::formatString("chooseCover,%s", theme.c_str()).c_str());
    // Drops a camera opening still waiting from an earlier choice, along with any other action
    // running on the scene itself.
    stopAllActions();
    runAction(stage::Sequence::create(
        stage::DelayTime::create(kCameraDelay),
        stage::CallFunc::create(this, callfunc_selector(MakeupScene::showARCCamera))));
}

// Composes the frame off screen and returns the path its file will have. The file is written
// later: photoFramePending is true until photoFrameWritten runs. An empty result means failure
// with nothing pending. The hands are borrowed and returned within this one call, so no frame is
// drawn on screen without them.
std::string MakeupScene::savePhotoFrame(const char* theme) {
    const std::string name = theme ? theme : "";
    // 1. The frame, on a layer of its size.
    const std::string frameFile = stage::formatString("game/kits/show/%s/%s.png", name.c_str(), name.c_str());
    stage::Sprite* frame = stage::Sprite::create(frameFile);
    const stage::Value* entry = showConfig.find(name);
    // Everything that can be checked is checked before the hands are touched. From step 2 to the
    // end of step 6 the function must not return early, or the hands would stay in the frame's
    // layer.
    if (!frame || !entry || entry->getType() != stage::Value::Type::kDictionary || !leftHand || !rightHand) {
        stage::log(stage::kLogWarn, kTag, "no photo frame for the theme \"%s\" (picture or show table entry)",
                   name.c_str());
        return std::string();
    }
    const std::string folder = RVUtils::getTemporaryFolderPath();
    if (folder.empty()) {
        stage::log(stage::kLogWarn, kTag, "savePhotoFrame: the host named no temporary folder");
        return std::string();
    }
    const Size size = frame->getContentSize();
    stage::RefPtr<RVLayer> layer(RVLayer::create());
    layer->setContentSize(size);
    // With its anchor in the middle and its position at half its size, the layer covers the render
    // target exactly: its lower left corner is at 0, 0.
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Point(0.5f, 0.5f));
    layer->setPosition(size.width / 2, size.height / 2);
    frame->setPosition(size.width / 2, size.height / 2);
    layer->addChild(frame, 1);

    // 2. Each hand node, remembered, then placed as the show table says.
    const stage::ValueMap& hands = entry->asValueMap();
    SavedHand saved[2];
    ModelLayer* models[2] = {leftHand, rightHand};
    const char* keys[2] = {"left_hand", "right_hand"};
    for (int i = 0; i < 2; ++i) {
        SavedHand& hand = saved[i];
        hand.node = models[i]->getHandLayout();
        // A hand without a layout node is skipped in each of the three loops, and the frame is
        // made without it.
        if (!hand.node) continue;
        hand.scratch = RVLayer::create();
        // Has to happen before the placement below, which overwrites the position, rotation, scale
        // and anchor that step 6 copies back.
        RVBase::copyProperties(hand.node, hand.scratch.get(), false);
        hand.parent = hand.node->getParent();
        hand.zOrder = hand.node->getLocalZOrder();
        hand.ignoresAnchor = hand.node->isIgnoreAnchorPointForPosition();

        // A missing or malformed entry becomes an empty table, so the hand stands at kShowOrigin
        // with rotation 0 and scale 1.
        const stage::Value* found = hands.find(keys[i]);
        const stage::ValueMap place = found && found->getType() == stage::Value::Type::kDictionary
                                          ? found->asValueMap()
                                          : stage::ValueMap();
        auto number = [&](const char* key, float fallback) {
            const stage::Value* value = place.find(key);
            return value ? value->asFloat() : fallback;
        };
        float x = 0;
        float y = 0;
        if (const stage::Value* position = place.find("position")) {
            RVUtils::parsePositionString(position->asString(), x, y);
        }
        // Table positions are offsets from kShowOrigin: (-100, 50) places the hand at (284, 731).
        hand.node->setPosition(x + kShowOrigin.x, y + kShowOrigin.y);
        hand.node->setRotation(number("rotation", 0));
        hand.node->setScaleX(number("scalex", 1));
        hand.node->setScaleY(number("scaley", 1));
        // The position now refers to the node's lower left corner, and rotation and scale work
        // around that same corner.
        hand.node->ignoreAnchorPointForPosition(false);
        hand.node->setAnchorPoint(Point(0, 0));
    }

    // 3. The skin under the hands, matching theirs.
    CategoryInfo* skinInfo = currentHand ? currentHand->getCategoryInfo("hand_skin") : nullptr;
    // The current hand's skin can stand for both, as switchSkinColor gives them the same one.
    // Without a hand or its info the empty name leads to skin 1.
    const std::string skinPicture = frameSkinFile(skinInfo ? skinInfo->spriteFileText() : "");
    if (stage::Sprite* skin = stage::Sprite::create(skinPicture)) {
        skin->setScale(kSkinScale);
        // In a frame 1024 high the skin's centre is at 512 - 373 = 139.
        skin->setPosition(size.width / 2, size.height / 2 - kSkinDrop);
        layer->addChild(skin, 0);
    } else {
        stage::log(stage::kLogWarn, kTag, "no frame skin %s", skinPicture.c_str());
    }

    // 4. The hands into the frame.
    for (int i = 0; i < 2; ++i) {
        SavedHand& hand = saved[i];
        if (!hand.node) continue;
        // The old parent may hold the last reference, so the node is retained before it is
        // removed; step 6 releases it once it is back.
        hand.node->retain();
        hand.node->removeFromParentAndCleanup(false);
        layer->addChild(hand.node, i + 1);
    }

    // 5. Drawn here; encoded and written whole on the writer's worker.
    stage::Image* image = nullptr;
    stage::RenderTexture* target =
        stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                     stage::RenderTexture::DepthStencil::kDepth24Stencil8);
    // A target that cannot be created is not reported here: image stays null, and the function
    // goes on so that the hands are put back first.
    if (target) {
        // Cleared to fully transparent, so parts of the frame that nothing covers stay see-through
        // in the picture.
        target->beginWithClear(0, 0, 0, 0, 1, 0);
        layer->visit(stage::Renderer::getCurrent(), stage::AffineTransform::IDENTITY);
        target->end();
        if (stage::Texture2D* texture = target->getTexture()) texture->setAntiAliasTexParameters();
        image = target->newImage(true);
    }

    // 6. The hands back exactly where, how and under whom they were.
    for (int i = 0; i < 2; ++i) {
        SavedHand& hand = saved[i];
        if (!hand.node) continue;
        // The node has to leave the temporary layer before its old parent can take it. Without
        // cleanup its own state is not torn down on the way.
        hand.node->removeFromParentAndCleanup(false);
        RVBase::copyProperties(hand.scratch.get(), hand.node, false);
        // The anchor setting and the z order were saved separately and are restored by hand here,
        // alongside what copyProperties brings back.
        hand.node->ignoreAnchorPointForPosition(hand.ignoresAnchor);
        if (hand.parent) hand.parent->addChild(hand.node, hand.zOrder);
        hand.node->release();
    }

    // Checked only now that both hands are back under their parents.
    if (!image) {
        stage::log(stage::kLogWarn, kTag, "savePhotoFrame: the frame could not be drawn");
        return std::string();
    }
    // The file name is the same each time, so a new frame takes the place of the one before.
    const std::string path = folder + kPhotoFrameFile;
    // Set before the write is handed over, so that showARCCamera waits for it and
    // photoFrameWritten always clears a flag already set.
    photoFramePending = true;
    // The write may finish after the scene is gone. The callback therefore tests this weak pointer
    // before it uses the scene.
    std::weak_ptr<int> scene = alive;
    RVScreenshotWriter::getInstance()->writeLater(image, path, false, true, [this, scene](bool written) {
        if (!scene.expired()) photoFrameWritten(written);
    });
    image->release();
    return path;
}

// Ends the wait for the file, whichever comes first. If the write finishes before the camera
// delay, showARCCamera later opens the screen directly; if the delay ended first, cameraWaiting is
// set and the camera opens from here.
void MakeupScene::photoFrameWritten(bool written) {
    photoFramePending = false;
    if (!written) {
        stage::log(stage::kLogWarn, kTag, "the photo frame %s was not written", photoFramePath.c_str());
        // With the path empty, a showARCCamera call still waiting for its delay does nothing. The
        // path is cleared only after it has been logged.
        photoFramePath.clear();
        cameraWaiting = false;
        RVUtils::showMessage(kPhotoFrameFailedMessage);
        return;
    }
    if (cameraWaiting) {
        cameraWaiting = false;
        showARCCamera();
    }
}

void MakeupScene::showARCCamera() {
    // The host reads the frame: it waits until the file is whole.
    if (photoFramePending) {
        cameraWaiting = true;
        return;
    }
    // An empty path means there is no frame, so no camera opens. The host's answer comes back to
    // onDialogCallBack under kCameraTag with the finished picture's path.
    if (photoFramePath.size() > 1) {
        RVUtils::showARCamera(kCameraTag, photoFramePath.c_str(), false, true, true, false, this,
                              rvcallback_selector(MakeupScene::onDialogCallBack), false, photoSource.c_str());
    }
    // A path is used once: another call without a new frame does not open the camera again.
    photoFramePath.clear();
}

// Puts the host's picture on the scene just long enough for presentSnapshot to capture it. A null
// or empty path means there is no picture and nothing happens.
void MakeupScene::showCameraPicture(const char* path) {
    if (!path || !*path) return;
    RVUtils::hideAds();
    RVUtils::playEffect("camera");
    stage::Sprite* picture = stage::Sprite::create(path);
    if (!picture) {
        stage::log(stage::kLogWarn, kTag, "the camera's picture %s does not load", path);
        return;
    }
    stage::Director* director = stage::Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Point origin = director->getVisibleOrigin();
    const Size size = picture->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The smaller ratio keeps the whole picture visible: 1536 by 1536 in an area of 768 by
        // 1024 gives min(0.5, 0.67) = 0.5, so it is shown at 768 by 768, centred.
        picture->setScale(std::min(visible.width / size.width, visible.height / size.height));
    }
    picture->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(picture, kCameraPictureZOrder);
    // The picture must already be scaled, placed and added, because its bounding box is the area
    // passed on for the capture.
    presentSnapshot(kSnapshotFinger, picture->getBoundingBox(), false);
    picture->removeFromParentAndCleanup(true);
    // The capture holds its own copy; every answer is a new file.
    stage::TextureCache::getInstance()->removeTextureForKey(path);
}
