#include "CanvasDemoScene.h"

#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "framework/nodes/RVSprite.h"
#include "stage/nodes/Sprite.h"

namespace varnelle::desktop {

namespace {

constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 720;
// The pen picture is a white disc of 32 points, tinted by the chosen polish;
// these make six sizes from a fine line to a broad stroke.
const float kPenScales[] = {0.35f, 0.6f, 0.9f, 1.3f, 1.75f, 2.3f};
const stage::Color3B kPolish[] = {{236, 64, 122}, {255, 112, 67}, {255, 202, 40}, {102, 187, 106},
                                  {66, 165, 245}, {171, 71, 188}, {60, 60, 70}};

}  // namespace

CanvasDemoScene* CanvasDemoScene::create() {
    auto* scene = new CanvasDemoScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool CanvasDemoScene::init() {
    if (!stage::Scene::init()) return false;
    if (stage::Sprite* background = stage::Sprite::create("game/welcome/bg.png")) {
        background->setPosition(stage::Point(384, 512));
        addChild(background, -1);
    }

    canvas_ = RVCanvas::create();
    if (!canvas_) return false;
    canvas_->setCanvasSize(kCanvasWidth, kCanvasHeight);
    canvas_->clear(1, 1, 1, 1);
    canvas_->enableUndo(true, 10);
    canvas_->setPosition(stage::Point(64, 264));  // the picture's bottom-left corner
    addChild(canvas_, 0);

    pen_ = RVPen::create("particles/dot.png");
    if (pen_) {
        pen_->setDrawStep(2);
        pen_->setPenSize(kPenScales[2], 0);
        pen_->setPenColor(kPolish[0], 0);
        canvas_->setPen(pen_);
    }
    canvas_->setTouchDrawEnabled(true, false, false, false);

    // Six pen sizes along the bottom, the palette above them, step back and
    // clear at the right.
    for (int i = 0; i < 6; ++i) {
        addButton("dotWhite.png", stage::Point(110.f + 80.f * i, 80), 1.2f + 0.55f * i,
                  &CanvasDemoScene::onPenSize, i, stage::Color3B(236, 64, 122));
    }
    for (int i = 0; i < 7; ++i) {
        addButton("dotWhite.png", stage::Point(110.f + 68.f * i, 190), 3.0f, &CanvasDemoScene::onColour, i,
                  kPolish[i]);
    }
    addButton("game/ui/back.png", stage::Point(660, 190), 1.0f, &CanvasDemoScene::onUndo, 0,
              stage::Color3B::WHITE);
    addButton("game/ui/return.png", stage::Point(660, 80), 0.8f, &CanvasDemoScene::onClear, 0,
              stage::Color3B::WHITE);
    return true;
}

void CanvasDemoScene::addButton(const char* picture, const stage::Point& position, float scale,
                                void (CanvasDemoScene::*handler)(stage::Node*, void*), int tag,
                                const stage::Color3B& tint) {
    RVSprite* button = RVSprite::create(picture);
    if (!button) return;
    button->setPosition(position);
    button->setScale(scale);
    // Pressed buttons dim; their tint stays (the default look resets colour).
    button->noClickMoveEffect();
    button->setOpacityEffect(true);
    button->setSelectedOpacity(150);
    button->setColor(tint);
    button->setTag(tag);
    button->setOnClick(this, static_cast<SEL_RVTouchHandler>(handler));
    addChild(button, 1);
}

void CanvasDemoScene::onPenSize(stage::Node* node, void*) {
    if (pen_) pen_->setPenSize(kPenScales[node->getTag()], 0);
}

void CanvasDemoScene::onColour(stage::Node* node, void*) {
    if (pen_) pen_->setPenColor(kPolish[node->getTag()], 0);
}

void CanvasDemoScene::onUndo(stage::Node*, void*) { canvas_->undo(); }

void CanvasDemoScene::onClear(stage::Node*, void*) {
    canvas_->enableUndo(true, 10);
    canvas_->clear(1, 1, 1, 1);
}

}  // namespace varnelle::desktop
