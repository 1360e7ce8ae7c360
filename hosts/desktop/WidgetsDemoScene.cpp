/*
 * Builds the demo screen once in init() and then reacts to taps. The background, tiles, wheel and
 * buttons are stacked by z-order, with the panels opened by the buttons far above them. Taps come
 * back through selectors: the bird toggles its animation, while the wheel and the panels report
 * through the status label. The label and the bird may be null when they could not be made, so
 * code that uses them either checks first or runs only from a callback set on the node itself.
 */
#include "WidgetsDemoScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/nodes/RVLayerTile.h"
#include "framework/nodes/RVSprite.h"
#include "framework/nodes/RVSpriteAni.h"
#include "framework/nodes/RVSpriteTile.h"
#include "panels/KPForParent.h"
#include "panels/KPPlayerSurvey.h"
#include "stage/base/Create.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"
#include "stage/text/LabelTTF.h"
#include "widgets/RVWheelLayer.h"

namespace varnelle::desktop {

namespace {

constexpr const char* kFont = "DejaVu Sans";
constexpr const char* kTile = "desktop/widgets/tile.png";
constexpr float kTileSize = 64;
constexpr int kPanelZOrder = 100;
// Indexed by the button constants of the header: the same number picks the picture, the position
// and the tag, so the order here must match them.
const char* const kButtonPictures[] = {"desktop/widgets/gender.png", "desktop/widgets/parents.png",
                                       "desktop/widgets/age_pink.png", "desktop/widgets/age_green.png"};

/// The n-th polish bottle of the twenty: fourteen of one theme, six of another.
std::string bottlePicture(int n) {
    // Numbering starts again at 1 for the second theme: n = 13 gives live/icon/014.png and n = 14
    // gives festival/icon/001.png.
    const char* theme = n < 14 ? "live" : "festival";
    int index = n < 14 ? n + 1 : n - 13;
    char path[64];
    std::snprintf(path, sizeof path, "game/kits/pure_color/%s/icon/%03d.png", theme, index);
    return path;
}

// Returns null when the label cannot be made. The label sits at z-order 5, above the scene's other
// content and below the panels at 100.
stage::LabelTTF* addLabel(stage::Node* parent, const std::string& text, float size, const stage::Point& at) {
    stage::LabelTTF* label = stage::LabelTTF::create(text, kFont, size);
    if (!label) return nullptr;
    label->setColor(stage::Color3B(90, 50, 80));
    label->setPosition(at);
    parent->addChild(label, 5);
    return label;
}

}  // namespace

WidgetsDemoScene* WidgetsDemoScene::create() {
    return stage::makeAutoreleased(new WidgetsDemoScene(), &WidgetsDemoScene::init);
}

stage::Point WidgetsDemoScene::buttonPosition(int index) {
    // Even indices go left and odd ones right of x = 384, two to a row: 0 is at (249, 200), 1 at
    // (519, 200), 2 at (249, 110) and 3 at (519, 110).
    const float x = index % 2 == 0 ? 384 - 135 : 384 + 135;
    const float y = index < 2 ? 200 : 110;
    return stage::Point(x, y);
}

bool WidgetsDemoScene::init() {
    if (!stage::Scene::init()) return false;
    addChild(stage::LayerColor::create(stage::Color4B(255, 247, 250, 255)), -1);
    addTiles();
    addWheel();
    addButtons();
    return true;
}

void WidgetsDemoScene::addTiles() {
    stage::Director* director = stage::Director::getInstance();
    // The band, bird and strip are placed from the visible area, while the wheel, status line and
    // buttons use fixed design coordinates.
    const stage::Point origin = director->getVisibleOrigin();
    const stage::Size visible = director->getVisibleSize();
    const float top = origin.y + visible.height;

    // A band of tiles along the top, laid from its top-left corner.
    const int columns = static_cast<int>(std::ceil(visible.width / kTileSize));
    // The column count is rounded up so that no gap is left at the right edge: a visible width of
    // 800 gives 12.5, hence 13 columns, the last one running past the edge.
    if (RVLayerTile* band = RVLayerTile::create(kTile, 1.0f, columns, 2)) {
        band->setPosition(origin.x, top);
        addChild(band, 0);
    }
    // The flip-book bird on it.
    bird_ = RVSpriteAni::create("forParent/bird.png");
    if (bird_) {
        bird_->setPosition(origin.x + 90, top - 64);
        bird_->noClickMoveEffect();
        bird_->setOnClick(this, rvtouch_selector(WidgetsDemoScene::onBird));
        addChild(bird_, 2);
        // The flag turns true only once the animation is set up and started. Otherwise it stays
        // false, the still picture remains, and the first tap takes the play branch of onBird().
        if (bird_->initAni("forParent/bird", 4, 0.15f, 1, false, 1, 2)) {
            bird_->playAni(true, false, false);
            birdFlying_ = true;
        }
    }
    addLabel(this, "Tap the bird, turn the wheel", 26,
             stage::Point(origin.x + visible.width / 2 + 60, top - 64));

    // One sprite whose picture repeats along the bottom.
    if (RVSpriteTile* strip = RVSpriteTile::create(kTile, stage::Rect(0, 0, visible.width, kTileSize))) {
        // With the anchor at the lower-left corner, the position is that corner, so the strip
        // starts exactly at the visible origin.
        strip->setAnchorPoint(stage::Point(0, 0));
        strip->setPosition(origin);
        addChild(strip, 0);
    }
    status_ = addLabel(this, "Tap a bottle on the wheel", 28, stage::Point(384, 290));
}

void WidgetsDemoScene::addWheel() {
    wheel_ = RVWheelLayer::create();
    if (!wheel_) return;
    const stage::Size win = stage::Director::getInstance()->getWinSize();
    stage::Vector<RVWheelItem*> items;
    for (int i = 0; i < kWheelItems; ++i) {
        RVLayer* spoke = RVLayer::create();
        RVSprite* bottle = RVSprite::create(bottlePicture(i));
        // A missing bottle picture falls back to the placeholder; only when that fails too is the
        // spoke left out of the wheel.
        if (!bottle) bottle = RVSprite::create(RVSprite::kPlaceholderFile);
        if (!bottle) continue;
        // Along the spoke's own x axis, upright when the spoke points up.
        bottle->setPosition(win.width / 2 + kWheelRadius, win.height / 2);
        // The quarter turn cancels the spoke's own: 90 on the bottle and -90 on a spoke pointing
        // up add to 0.
        bottle->setRotation(90);
        spoke->addChild(bottle);
        items.pushBack(RVWheelItem::create(spoke, bottle));
    }
    wheel_->initWithItems(items, 30, 180, stage::Color3B(200, 200, 200), 50);
    wheel_->setOnClick(this, rvtouch_selector(WidgetsDemoScene::onWheelItem));
    wheel_->setPosition(384, kWheelCentreY);
    // Reaches 80 units past the bottle centres: 180 + 80 = 260, so the touch square runs from 124
    // to 644 across and from 280 to 800 up. The button centres, at 200 and 110, stay below it.
    const float reach = kWheelRadius + 80;
    wheel_->setCustomizeTouchRect(stage::Rect(384 - reach, kWheelCentreY - reach, 2 * reach, 2 * reach),
                                  false);
    addChild(wheel_, 1);
}

void WidgetsDemoScene::addButtons() {
    for (int i = 0; i < 4; ++i) {
        RVSprite* button = RVSprite::create(kButtonPictures[i]);
        // A missing picture skips just this button; the others keep their places and tags, since
        // both come from i.
        if (!button) continue;
        button->setPosition(buttonPosition(i));
        button->defaultClickMoveEffect();
        button->setTag(i);
        button->setOnClick(this, rvtouch_selector(WidgetsDemoScene::onButton));
        addChild(button, 3);
    }
}

// Runs only as the bird's own click callback, so bird_ is not null here.
void WidgetsDemoScene::onBird(stage::Node*, void*) {
    if (birdFlying_) {
        bird_->stopAni(true);  // the still picture again
    } else {
        bird_->playAni(true, false, false);
    }
    birdFlying_ = !birdFlying_;
}

void WidgetsDemoScene::onWheelItem(stage::Node* node, void*) {
    // The tag counts from 0 and the text from 1: tag 0 reads "Bottle 1 of 20".
    setStatus("Bottle " + std::to_string(node->getTag() + 1) + " of " + std::to_string(kWheelItems));
}

void WidgetsDemoScene::onButton(stage::Node* node, void*) {
    const stage::SEL_CallFunc closed = callfunc_selector(WidgetsDemoScene::onSurveyClosed);
    // The tag set in addButtons() tells the four buttons apart, as they share this one callback.
    switch (node->getTag()) {
        case kGenderButton:
            kp::KPPlayerSurvey::showDialog(kp::kKPSurveyGender, this, kPanelZOrder, closed);
            break;
        case kAgePinkButton:
            kp::KPPlayerSurvey::showDialog(kp::kKPSurveyAgePink, this, kPanelZOrder, closed);
            break;
        case kAgeGreenButton:
            kp::KPPlayerSurvey::showDialog(kp::kKPSurveyAgeGreen, this, kPanelZOrder, closed);
            break;
        case kGateButton:
            // The hint appears only if the gate really opened; otherwise the status line keeps its
            // text.
            if (kp::KPForParent::show(this, kPanelZOrder,
                                      kpforparent_selector(WidgetsDemoScene::onGatePassed), 0, nullptr, 0)) {
                setStatus("A grown-up taps the bird");
            }
            break;
        default:
            break;
    }
}

void WidgetsDemoScene::onSurveyClosed() { setStatus("Thank you!"); }

void WidgetsDemoScene::onGatePassed(int, const char*) { setStatus("The gate is open"); }

void WidgetsDemoScene::setStatus(const std::string& text) {
    if (status_) status_->setString(text);
}

}  // namespace varnelle::desktop
