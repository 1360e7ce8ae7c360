/*
 * Builds a hidden layer once in init, then refits it around a new texture on every show. The
 * snapShow overloads only obtain a texture and pass it on. Inside show each step feeds the next:
 * the frame is scaled from the texture's proportions, its box places the close button and photo,
 * and both boxes place the button row. Visibility runs through setControlVisibleEnabled, either
 * directly or when the flash sequence ends, and it relies on what onEnter noted in each row
 * button. Presses arrive in buttonClicked and leave through the owner's handler.
 */
#include "panels/KPSnapshotLayer.h"

#include <cstdint>

#include "framework/utils/RVUtils.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/Hide.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Texture2D.h"

using stage::Point;
using stage::Rect;
using stage::Size;

namespace kp {

namespace {

/// The width a node shows: its content width times its scale.
float scaledWidth(stage::Node* node) { return node->getContentSize().width * node->getScaleX(); }

}  // namespace

KPSnapshotLayer* KPSnapshotLayer::create() {
    return stage::makeAutoreleased(new KPSnapshotLayer(), &KPSnapshotLayer::init);
}

bool KPSnapshotLayer::init() {
    target.clear();
    selector = nullptr;
    flash = nullptr;
    closeButton = nullptr;
    if (!RVLayer::init()) return false;

    // The layer takes every touch its buttons miss, anywhere in the window.
    clickAble = true;
    noClickMoveEffect();
    swallowTouches = true;
    setNewTouchPriority(kLayerTouchPriority);
    Size win = stage::Director::getInstance()->getWinSize();
    setCustomizeTouchRect(Rect(0, 0, win.width, win.height), false);

    setVisible(false);
    // Starts both hidden and disabled; show makes the layer visible, and
    // setControlVisibleEnabled(true) enables it, at once or after the flash.
    setEnabled(false, false);

    frame = stage::Sprite::create(kFrameFile);
    // An empty sprite stands in for a picture that fails to load, so the rest of the class can use
    // frame without a null check.
    if (!frame) {
        stage::log(stage::kLogWarn, "KPSnapshotLayer", "init: no frame picture %s", kFrameFile);
        frame = stage::Sprite::create();
    }
    addChild(frame);
    Size frameSize = frame->getContentSize();
    Size visible = stage::Director::getInstance()->getVisibleSize();
    // The factors stretch the unscaled frame to the visible area: 640 visible over a 320-wide
    // frame gives 2. A frame without size keeps 1 instead of dividing by zero.
    scaleToWidth = frameSize.width > 0 ? visible.width / frameSize.width : 1;
    scaleToHeight = frameSize.height > 0 ? visible.height / frameSize.height : 1;

    photo = stage::Sprite::create();
    addChild(photo);
    return true;
}

RVSprite* KPSnapshotLayer::addButton(const char* file, int tag, float scale, float x, float y,
                                     const char* selectedSeparator, const char* selectedSuffixText,
                                     int buttonTouchPriority) {
    RVSprite* button = file ? RVSprite::create(file) : nullptr;
    if (!button) {
        stage::log(stage::kLogWarn, "KPSnapshotLayer", "addButton: no picture %s", file ? file : "(null)");
        return nullptr;
    }
    button->setTag(tag);
    button->setScale(scale);
    button->setSelectedSpriteSuffix(selectedSeparator, selectedSuffixText, false);
    button->setNewTouchPriority(buttonTouchPriority);
    button->setOnClick(this, rvtouch_selector(KPSnapshotLayer::buttonClicked));
    // With both suffix parts given, the button has a picture for its pressed look, so the click
    // move effect is switched off.
    if (selectedSeparator && selectedSuffixText) button->noClickMoveEffect();
    button->setEnabled(false, false);
    if (tag == kCloseButtonTag) {
        // Kept out of the row list, because show places this button at the frame's corner and
        // layoutButtonRow must not count its width.
        closeButton = button;
    } else {
        buttons.push_back(button);
    }
    // A position given here lasts only until the next show, which places the row buttons and the
    // close button anew.
    if (x != 0 || y != 0) button->setPosition(x, y);
    addChild(button);
    return button;
}

void KPSnapshotLayer::setOnButtonClick(stage::Ref* newTarget, stage::SEL_MenuHandler handler) {
    target.assign(selector, handler, newTarget);
}

// The slot holds a small integer in place of a pointer, and a null slot reads as kNotRecorded.
// Nothing else may use the second user-data slot of a row button.
KPSnapshotLayer::RememberedVisibility KPSnapshotLayer::rememberedVisibility(RVSprite* button) {
    return static_cast<RememberedVisibility>(reinterpret_cast<intptr_t>(button->getUserData2()));
}

void KPSnapshotLayer::onEnter() {
    RVLayer::onEnter();
    for (RVSprite* button : buttons) {
        // Recorded once only. After hide the row buttons are invisible, so recording again on a
        // later entry would mark them as hidden and setControlVisibleEnabled would never bring
        // them back.
        if (rememberedVisibility(button) != kNotRecorded) continue;
        intptr_t seen = button->isVisible() ? kWasVisible : kWasHidden;
        button->setUserData2(reinterpret_cast<void*>(seen));
    }
}

void KPSnapshotLayer::show(stage::Texture2D* texture, bool withFlash) {
    // 1. the photo shows the whole texture
    if (texture) {
        // The sprite is initialised again in place, so photo stays the same child of the layer
        // from one show to the next.
        photo->initWithTexture(texture);
    } else {
        photo->init();
    }
    Size win = stage::Director::getInstance()->getWinSize();
    Size visible = stage::Director::getInstance()->getVisibleSize();
    bool portrait = win.height > win.width;
    float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1;
    float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1;
    // Both sides are divisors below. A missing or empty texture therefore counts as a 1 by 1
    // square.
    if (tw <= 0 || th <= 0) tw = th = 1;
    Size frameSize = frame->getContentSize();
    float fw = frameSize.width > 0 ? frameSize.width : 1;
    float fh = frameSize.height > 0 ? frameSize.height : 1;

    // 2. the frame follows the photo's aspect ratio along its free axis
    if (portrait) {
        frame->setScaleX(scaleToWidth);
        // Example: a 320 by 480 frame at scaleToWidth 2 is 640 wide. A 640 by 960 texture asks for
        // 640 * 960 / 640 - 15 = 945 points of height, so the vertical scale is 945 / 480, about
        // 1.97.
        frame->setScaleY((fw * scaleToWidth * th / tw - 15) / fh);
    } else {
        frame->setScaleX((fh * scaleToHeight * tw / th - 20) / fw);
        frame->setScaleY(scaleToHeight);
    }
    frame->setPosition(win.width / 2, win.height / 2);
    // Read only after scale and position are set, since all the placement below is measured from
    // this box.
    Rect frameBox = frame->getBoundingBox();

    // 3. the close button at the frame's corner
    if (closeButton) {
        if (portrait) {
            closeButton->setAnchorPoint(Point(1, 1));
            closeButton->setPosition(frameBox.getMaxX() - 5, frameBox.getMaxY());
        } else {
            // Here the point is the button's centre, while in portrait it is its top right corner.
            // The offsets 66 and 42 are in unscaled frame points, hence the multiplication by the
            // frame's scale.
            closeButton->setAnchorPoint(Point(0.5f, 0.5f));
            closeButton->setPosition(frameBox.getMaxX() - 66 * frame->getScaleX(),
                                     frameBox.getMaxY() - 42 * frame->getScaleY());
        }
    }

    // 4. the photo hangs from the frame's top; in portrait its top margin
    //    equals its side margin inside the frame's 16-point border
    float photoScale = portrait ? visible.width / tw * 0.8f : visible.height / th * 0.775f;
    // One factor for both axes keeps the picture undistorted. In portrait the photo takes 80% of
    // the visible width (640 visible, 1280 pixels: 0.4, so 512 points); in landscape it takes
    // 77.5% of the visible height.
    photo->setScale(photoScale);
    photo->setAnchorPoint(Point(0.5f, 1));
    // Only the size of this box counts, as the photo has not been placed yet; it is read again
    // after setPosition for the button row.
    Rect photoBox = photo->getBoundingBox();
    // Portrait example: a 640-wide frame at scale 2 and a 512-wide photo give (640 - 32 - 512) *
    // 0.5 = 48 points below the frame's top. In landscape 40% of the spare height goes above the
    // photo and the rest stays below it for the buttons.
    float y = portrait ? frameBox.getMaxY() -
                             (frameBox.size.width - 16 * frame->getScaleX() - photoBox.size.width) * 0.5f
                       : frameBox.getMaxY() - (frameBox.size.height - photoBox.size.height) * 0.4f;
    photo->setPosition(win.width / 2, y);
    photoBox = photo->getBoundingBox();

    // 5. the button row under the photo
    layoutButtonRow(frameBox, photoBox);

    // 6. a frame larger than the visible area scales the whole layer down
    if (frameBox.size.width > visible.width) {
        setScale(visible.width / frameBox.size.width);
    } else if (frameBox.size.height > visible.height) {
        setScale(visible.height / frameBox.size.height);
    }

    // 7.
    setVisible(true);
    // Both branches end with the controls on; the flash only delays that until
    // onCameraEffectEnded.
    if (withFlash) {
        playCameraEffect();
    } else {
        setControlVisibleEnabled(true);
    }
}

void KPSnapshotLayer::layoutButtonRow(const Rect& frameBox, const Rect& photoBox) {
    if (buttons.empty()) return;
    // Half-way between the photo's bottom and a line 34 frame points above the frame's bottom.
    float y =
        photoBox.getMinY() - (photoBox.getMinY() - (frameBox.getMinY() + 34 * frame->getScaleY())) * 0.5f;
    if (buttons.size() == 1) {
        RVSprite* button = buttons.front();
        // A single button sits at the right, its edge 20 points inside the photo's.
        button->setPosition(photoBox.getMaxX() - scaledWidth(button) / 2 - 20, y);
        return;
    }
    // Equal gaps before, between and after the buttons across the photo's width.
    float total = 0;
    for (RVSprite* button : buttons) total += scaledWidth(button);
    // Three buttons of 100 under a 512-wide photo give (512 - 300) / 4 = 53, so the first centre
    // lies 103 points from the photo's left edge. Buttons wider than the photo in total give a
    // negative gap and overlap.
    float gap = (photoBox.size.width - total) / static_cast<float>(buttons.size() + 1);
    float x = frameBox.getMinX() + (frameBox.size.width - photoBox.size.width) / 2;
    for (RVSprite* button : buttons) {
        float width = scaledWidth(button);
        x += gap + width / 2;
        button->setPosition(x, y);
        x += width / 2;
    }
}

void KPSnapshotLayer::snapShow(const char* path, bool withFlash) {
    show(RVUtils::captureScreenFromFile(path), withFlash);
}

void KPSnapshotLayer::snapShow(stage::Node* node, const Rect& area, bool withFlash, bool toDevicePixels) {
    show(RVUtils::captureScreen(node, area, toDevicePixels), withFlash);
}

void KPSnapshotLayer::snapShow(stage::Node* node, bool withFlash, bool toDevicePixels) {
    snapShow(node, Rect(), withFlash, toDevicePixels);
}

void KPSnapshotLayer::playCameraEffect() {
    Size win = stage::Director::getInstance()->getWinSize();
    if (!flash) {
        flash = stage::Sprite::create(kFlashFile);
        if (!flash) {
            stage::log(stage::kLogWarn, "KPSnapshotLayer", "playCameraEffect: no flash picture %s",
                       kFlashFile);
            flash = stage::Sprite::create();
        }
        // The sprite is a child, so the layer's own vertical offset is subtracted. This is worked
        // out only when the flash is first made.
        flash->setPosition(win.width / 2, win.height / 2 - getPositionY());
        flash->setScale(5);
        addChild(flash, kFlashZOrder);
    }
    setControlVisibleEnabled(false);
    // A flash still running is cancelled first, so its callback cannot turn the controls on in the
    // middle of the new one. Visibility and opacity are then reset because the previous run left
    // the sprite hidden and faded.
    flash->stopAllActions();
    flash->setVisible(true);
    flash->setOpacity(255);
    // The controls return 0.55 s after the start: 0.25 s of fading, then 0.3 s of waiting.
    flash->runAction(stage::Sequence::create(
        stage::FadeOut::create(0.25f), stage::Hide::create(), stage::DelayTime::create(0.3f),
        stage::CallFunc::create(this, callfunc_selector(KPSnapshotLayer::onCameraEffectEnded))));
}

void KPSnapshotLayer::onCameraEffectEnded() { setControlVisibleEnabled(true); }

void KPSnapshotLayer::setControlVisibleEnabled(bool on) {
    setEnabled(on, false);
    if (closeButton) {
        closeButton->setEnabled(on, false);
        closeButton->setVisible(on);
    }
    for (RVSprite* button : buttons) {
        button->setEnabled(on, false);
        // A button added after the layer entered the stage is still kNotRecorded and counts as
        // visible.
        button->setVisible(on && rememberedVisibility(button) != kWasHidden);
    }
    frame->setVisible(on);
    photo->setVisible(on);
}

void KPSnapshotLayer::hide(bool notify) {
    setVisible(false);
    setControlVisibleEnabled(false);
    if (notify && closeButton) target.call(selector, closeButton);
}

void KPSnapshotLayer::buttonClicked(stage::Node* node, void*) {
    // Keep the layer alive while the owner reacts (it may remove it).
    retain();
    // Hides without notifying, because the call below already reports the close button; hide(true)
    // would make the owner hear of it twice.
    if (node && node->getTag() == kCloseButtonTag) hide(false);
    target.call(selector, node);
    release();
}

}  // namespace kp
