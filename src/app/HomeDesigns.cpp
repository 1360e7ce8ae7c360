/*
 * Adds two buttons beside the home scene's play button: one reopens the newest stored design, the
 * other opens the gallery dialog. refresh reads the store and sets the buttons' pictures, their
 * visibility and newestId together. Both ways of choosing a design meet in open, which notes the
 * id and asks the home scene to change scenes. When the store is full, askToMakeRoom puts a
 * question to the player, and answerMakeRoom removes old designs before it starts a new one.
 */
#include "app/HomeDesigns.h"

#include <algorithm>

#include "app/DesignGallery.h"
#include "app/GameApplication.h"
#include "app/Welcome.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/DesignAutosave.h"
#include "model/DesignSnapshot.h"
#include "panels/KPModalDialog.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"
#include "stage/render/Texture2D.h"
#include "stage/services/UserDefault.h"
#include "stage/text/LabelTTF.h"

namespace {

constexpr float kButtonWidth = 140;
constexpr float kButtonHeight = 170;
/// The buttons stand this much above the play button's centre, clear of the mascot below.
constexpr float kLift = 40;
/// The gallery button fans out up to three of the newest pictures.
constexpr int kFanSize = 3;
constexpr float kFanScale = 0.3f;
constexpr float kFanAngle = 14;
constexpr float kGap = 24;
constexpr float kPictureScale = 0.42f;
const stage::Color4B kFrameColour(255, 255, 255, 235);
const stage::Color3B kTextColour(214, 72, 130);

}  // namespace

HomeDesigns* HomeDesigns::create(Welcome* home, const std::string& root) {
    return stage::makeAutoreleased(new HomeDesigns(), [&](HomeDesigns* h) { return h->init(home, root); });
}

// The make-room question is given this layer as its target, so a late answer must not find it
// gone.
HomeDesigns::~HomeDesigns() { RVUtils::cancelActionCallback(this); }

int HomeDesigns::designLimit() {
    // A stored limit of 0 or less is raised to 1. With 0, askToMakeRoom would find even an empty
    // store full and ask each time.
    return std::max(
        1, stage::UserDefault::getInstance()->getIntegerForKey(kLimitKey, DesignStore::kDefaultLimit));
}

bool HomeDesigns::init(Welcome* h, const std::string& root) {
    // A null home is refused here because the later calls use the pointer without testing it.
    if (!stage::Layer::init() || !h) return false;
    home = h;
    storeRoot = root;
    // Beside the play button, on its level: continue to its right, the gallery to its left.
    const stage::Size win = stage::Director::getInstance()->getWinSize();
    // The screen's centre and a half width of 110 stand in when the layout or its "play" sprite is
    // not there.
    stage::Point centre(win.width / 2, win.height / 2);
    float halfPlay = 110 * TO_SCALE_WIDTH;
    if (RVSprite* play = home->getHomeLayout() ? home->getHomeLayout()->getSubSpriteByKey("play") : nullptr) {
        stage::Size size = play->getContentSize();
        centre = play->convertToWorldSpace(stage::Point(size.width / 2, size.height / 2));
        halfPlay = size.width / 2 * TO_SCALE_WIDTH;
    }
    // Measured from centre to centre. At scale 1 with the fallback half width it is 110 + 24 + 70
    // = 204, which leaves the 24 unit gap between the facing edges.
    const float offset = halfPlay + (kGap + kButtonWidth / 2) * TO_SCALE_WIDTH;
    centre.y += kLift * TO_SCALE_WIDTH;
    continueButton = makeButton(kContinueText, centre.x + offset, centre.y,
                                rvtouch_selector(HomeDesigns::continueClicked));
    galleryButton =
        makeButton(kGalleryText, centre.x - offset, centre.y, rvtouch_selector(HomeDesigns::galleryClicked));
    continuePicture = RVSprite::create();
    continuePicture->setPosition(kButtonWidth / 2, kButtonHeight / 2 + 16);
    continueButton->addChild(continuePicture, 1);
    galleryFan = stage::Node::create();
    galleryFan->setPosition(kButtonWidth / 2, kButtonHeight / 2 + 16);
    galleryButton->addChild(galleryFan, 1);

    gallery = DesignGallery::create(root, [this](const std::string& id) { open(id); });
    if (gallery) {
        gallery->ignoreAnchorPointForPosition(false);
        gallery->setAnchorPoint(stage::Point(0.5f, 0.5f));
        gallery->setPosition(win.width / 2, win.height / 2);
        gallery->setScale(TO_SCALE_WIDTH);
        galleryDialog = kp::KPModalDialog::create(gallery);
        if (galleryDialog) addChild(galleryDialog, 10);
    }
    // This comes last because refresh uses both buttons, the continue picture and the fan without
    // null tests.
    refresh();
    return true;
}

RVLayer* HomeDesigns::makeButton(const char* text, float x, float y, SEL_RVTouchHandler handler) {
    RVLayer* button = RVLayer::create();
    button->setContentSize(stage::Size(kButtonWidth, kButtonHeight));
    // The whole frame answers, not only the picture on it.
    button->setCustomizeTouchRect(stage::Rect(0, 0, kButtonWidth, kButtonHeight), true);
    button->ignoreAnchorPointForPosition(false);
    button->setAnchorPoint(stage::Point(0.5f, 0.5f));
    button->setPosition(x, y);
    button->setScale(TO_SCALE_WIDTH);
    button->addChild(stage::LayerColor::create(kFrameColour, kButtonWidth, kButtonHeight), 0);
    stage::LabelTTF* label = stage::LabelTTF::create(text, "Arial", 24);
    label->setColor(kTextColour);
    label->setPosition(kButtonWidth / 2, 22);
    button->addChild(label, 2);
    button->clickAble = true;
    button->defaultClickMoveEffect();
    button->setNewTouchPriority(kButtonPriority);
    // The handler is a member of this layer, which is also the button's parent; addChild below
    // keeps the button alive after this method returns.
    button->setOnClick(this, handler);
    addChild(button, 1);
    return button;
}

void HomeDesigns::refresh() {
    std::vector<DesignStore::Entry> entries = DesignStore(storeRoot).list();
    // The list is newest first, so the front entry is the newest. An empty id marks an empty
    // store, and continueClicked then does nothing.
    newestId = entries.empty() ? "" : entries.front().id;
    continueButton->setVisible(!entries.empty());
    galleryButton->setVisible(!entries.empty());
    galleryFan->removeAllChildrenWithCleanup(true);
    if (entries.empty()) return;
    const DesignStore store(storeRoot);
    if (DesignGallery::showThumbnail(continuePicture, store, entries.front()))
        continuePicture->setScale(kPictureScale);
    // Oldest of the fan at the back, turned left; the newest in front, turned right.
    const int fan = std::min(kFanSize, static_cast<int>(entries.size()));
    for (int i = fan - 1; i >= 0; --i) {
        RVSprite* picture = RVSprite::create();
        // A picture that does not read is skipped and its place in the fan stays empty; the others
        // keep their angles.
        if (!DesignGallery::showThumbnail(picture, store, entries[static_cast<size_t>(i)])) continue;
        picture->setScale(kFanScale);
        // Spreads the turns evenly from -14 to 14. With three pictures, i = 2, 1, 0 give -14, 0
        // and 14; with two, i = 1, 0 give -14 and 14. A single picture stands upright, which also
        // avoids dividing by fan - 1 = 0. The same number serves as the sideways shift.
        const float turn =
            fan == 1 ? 0 : kFanAngle * (1 - 2.0f * static_cast<float>(i) / static_cast<float>(fan - 1));
        picture->setRotation(turn);
        picture->setPosition(turn, 0);
        galleryFan->addChild(picture);
    }
}

// Returns true when the question was put, and the answer then carries on by itself in
// answerMakeRoom; false means there is room. Reaching the limit counts as full: with a limit of 5,
// four designs return false and five ask.
bool HomeDesigns::askToMakeRoom() {
    if (static_cast<int>(DesignStore(storeRoot).list().size()) < designLimit()) return false;
    RVUtils::showMessageYesNo(kFullQuestion, kAskMakeRoom, this,
                              rvcallback_selector(HomeDesigns::answerMakeRoom));
    return true;
}

void HomeDesigns::answerMakeRoom(int tag, const char* answer) {
    if (tag != kAskMakeRoom || !answer || answer[0] != 'Y') return;
    DesignStore store(storeRoot);
    // Oldest first, until a new design fits.
    std::vector<DesignStore::Entry> entries = store.list();
    // Stops one below the limit. With seven designs and a limit of 5, n runs through 7, 6 and 5,
    // so three go and four stay. The count falls whether or not a removal succeeds, so the loop
    // ends either way.
    for (size_t n = entries.size(); n >= static_cast<size_t>(designLimit()) && !entries.empty(); --n) {
        store.remove(entries.back().id);
        entries.pop_back();
    }
    refresh();
    home->showMakeupScene(0);
}

void HomeDesigns::continueClicked(stage::Node* /*node*/, void* /*data*/) {
    if (!newestId.empty()) open(newestId);
}

void HomeDesigns::galleryClicked(stage::Node* /*node*/, void* /*data*/) {
    RVUtils::playEffect("button");
    if (!gallery || !galleryDialog) return;
    // The gallery has no pages until its first reload, and reading again at each opening picks up
    // what has changed in the store since.
    gallery->reload();
    galleryDialog->show(kp::kKPModalDialogAnimationPop);
}

void HomeDesigns::open(const std::string& id) {
    // Tested before anything else, so a refused tap plays no sound and leaves the design to open
    // unchanged.
    if (!RVUtils::canClick(Welcome::kPlayClickInterval)) return;
    RVUtils::playEffect("home_play");
    // The id is not an argument of showMakeupScene, so it has to be left with DesignAutosave
    // before the scene change is asked for.
    DesignAutosave::setDesignToOpen(id);
    home->showMakeupScene(0);
}
