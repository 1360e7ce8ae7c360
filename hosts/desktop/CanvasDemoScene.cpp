#include "CanvasDemoScene.h"

#include <algorithm>

#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "framework/nodes/RVSprite.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/nodes/Sprite.h"

namespace varnelle::desktop {

namespace {

constexpr int kPenCount = 6;
constexpr int kColourCount = 6;
// The pen picture is a white disc of 32 points, tinted by the chosen polish;
// these make six sizes from a fine line to a broad stroke.
const float kPenScales[kPenCount] = {0.35f, 0.6f, 0.9f, 1.3f, 1.75f, 2.3f};
const stage::Color3B kPolish[kColourCount] = {{236, 64, 122},  {255, 112, 67}, {255, 202, 40},
                                              {102, 187, 106}, {66, 165, 245}, {171, 71, 188}};
/// The button dot is 16 units wide: each pen button shows its stroke's width.
constexpr float kDotSide = 16;
constexpr float kRowHeight = 96;
constexpr const char* kMarkPicture = "game/menu/buttons/002.png";

}  // namespace

CanvasDemoScene* CanvasDemoScene::create() {
    return stage::makeAutoreleased(new CanvasDemoScene(), &CanvasDemoScene::init);
}

stage::Rect CanvasDemoScene::touchAreaOf(const RVSprite* control) { return control->getCustomizeTouchRect(); }

bool CanvasDemoScene::init() {
    if (!stage::Scene::init()) return false;
    stage::Director* director = stage::Director::getInstance();
    const stage::Point o = director->getVisibleOrigin();
    const stage::Size v = director->getVisibleSize();
    if (stage::Sprite* background = stage::Sprite::create("game/welcome/bg.png")) {
        background->setPosition(stage::Point(384, 512));
        addChild(background, -1);
    }

    // Rows from the bottom: the pens, the colours; step back and clear at the
    // top; the canvas fills what is left, centred.
    const float column = v.width / kPenCount;  // at least 96 units on a 9:16 phone
    const float penRow = o.y + kRowHeight / 2 + 8;
    const float colourRow = penRow + kRowHeight;
    const float topRow = o.y + v.height - kRowHeight / 2 - 8;
    const float canvasBottom = colourRow + kRowHeight / 2 + 8;
    const float canvasTop = topRow - kRowHeight / 2 - 8;
    const int canvasWidth = static_cast<int>(std::min(640.0f, v.width - 32));
    const int canvasHeight = static_cast<int>(canvasTop - canvasBottom);

    canvas_ = RVCanvas::create();
    if (!canvas_) return false;
    canvas_->setCanvasSize(canvasWidth, canvasHeight);
    canvas_->clear(1, 1, 1, 1);
    canvas_->enableUndo(true, 10);
    canvas_->setPosition(
        stage::Point(o.x + (v.width - canvasWidth) / 2, canvasBottom));  // bottom-left corner
    addChild(canvas_, 0);

    pen_ = RVPen::create("particles/dot.png");
    if (pen_) {
        pen_->setDrawStep(2);
        canvas_->setPen(pen_);
    }
    canvas_->setTouchDrawEnabled(true, false, false, false);

    for (int i = 0; i < kPenCount; ++i) {
        // The dot shows the stroke: a 32-unit pen disc at the pen's scale.
        const float scale = std::max(1.0f, 32 * kPenScales[i] / kDotSide);
        addButton("dotWhite.png", stage::Point(o.x + column * (i + 0.5f), penRow), scale,
                  &CanvasDemoScene::onPenSize, kPenTag + i, stage::Color3B(236, 64, 122));
    }
    for (int i = 0; i < kColourCount; ++i) {
        addButton("dotWhite.png", stage::Point(o.x + column * (i + 0.5f), colourRow), 4.0f,
                  &CanvasDemoScene::onColour, kColourTag + i, kPolish[i]);
    }
    addButton("game/ui/return.png", stage::Point(o.x + v.width - column * 1.5f, topRow), 1.0f,
              &CanvasDemoScene::onUndo, kUndoTag, stage::Color3B::WHITE);
    addButton("game/ui/pop_delete.png", stage::Point(o.x + v.width - column * 0.5f, topRow), 1.5f,
              &CanvasDemoScene::onClear, kClearTag, stage::Color3B::WHITE);

    if (controls_.size() != static_cast<size_t>(kPenCount + kColourCount + 2)) {
        stage::log(stage::kLogWarn, "DesktopHost", "the canvas demo is missing pictures of its controls");
        return false;
    }
    penMark_ = stage::Sprite::create(kMarkPicture);
    colourMark_ = stage::Sprite::create(kMarkPicture);
    if (!penMark_ || !colourMark_) return false;
    addChild(penMark_, 1);
    addChild(colourMark_, 1);
    choosePen(2);
    chooseColour(0);
    return true;
}

RVSprite* CanvasDemoScene::addButton(const char* picture, const stage::Point& position, float scale,
                                     void (CanvasDemoScene::*handler)(stage::Node*, void*), int tag,
                                     const stage::Color3B& tint) {
    RVSprite* button = RVSprite::create(picture);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setScale(scale);
    // Pressed buttons dim; their tint stays (the default look resets colour).
    button->noClickMoveEffect();
    button->setOpacityEffect(true);
    button->setSelectedOpacity(150);
    button->setColor(tint);
    button->setTag(tag);
    // However small the picture, a finger-sized square around it takes the touch.
    const stage::Size shown = button->getBoundingBox().size;
    const float side = std::max({kMinTouchSide, shown.width, shown.height});
    button->setCustomizeTouchRect(stage::Rect(position.x - side / 2, position.y - side / 2, side, side),
                                  false);
    button->setOnClick(this, static_cast<SEL_RVTouchHandler>(handler));
    addChild(button, 2);
    controls_.push_back(button);
    return button;
}

void CanvasDemoScene::choosePen(int index) {
    chosenPen_ = index;
    if (pen_) pen_->setPenSize(kPenScales[index], 0);
    penMark_->setPosition(controls_.at(static_cast<size_t>(index))->getPosition());
}

void CanvasDemoScene::chooseColour(int index) {
    chosenColour_ = index;
    if (pen_) pen_->setPenColor(kPolish[index], 0);
    colourMark_->setPosition(controls_.at(static_cast<size_t>(kPenCount + index))->getPosition());
    // The pen buttons show the chosen polish.
    for (int i = 0; i < kPenCount; ++i) controls_.at(static_cast<size_t>(i))->setColor(kPolish[index]);
}

void CanvasDemoScene::onPenSize(stage::Node* node, void*) { choosePen(node->getTag() - kPenTag); }

void CanvasDemoScene::onColour(stage::Node* node, void*) { chooseColour(node->getTag() - kColourTag); }

// Needs no null check: init fails without a canvas, so no button exists before there is one.
void CanvasDemoScene::onUndo(stage::Node*, void*) { canvas_->undo(); }

void CanvasDemoScene::onClear(stage::Node*, void*) {
    canvas_->enableUndo(true, 10);
    canvas_->clear(1, 1, 1, 1);
}

}  // namespace varnelle::desktop
