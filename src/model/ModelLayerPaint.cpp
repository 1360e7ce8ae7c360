// Painting the enlarged nail: the stroke handlers, the gradual colour's
// repeat, the glitter sparkle, composing the painting onto the nail, the pen
// sizes and their panel, and stepping back.
#include <cmath>
#include <string>

#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/FlowerPointLayer.h"
#include "model/ModelLayer.h"
#include "model/NailPicture.h"
#include "stage/actions/MoveTo.h"
#include "stage/actions/Sequence.h"
#include "stage/core/Director.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/particles/ParticleSystem.h"

namespace {

// Serves as both the first delay and the interval of the repeat, so a touch that ends within 0.3 s
// gets no repeat at all.
constexpr float kGradualRepeatSeconds = 0.3f;
/// Moving farther than this from where the gradual stroke began stops the repeats.
constexpr float kGradualCancelDistance = 10.0f;
// The hidden panel changes only its x and keeps its y.
constexpr float kPenLayerHiddenX = -200;

}  // namespace

// ---------------------------------------------------------------- strokes

void ModelLayer::drawBegin(stage::Node* /*node*/, void* data) {
    auto* touch = static_cast<stage::Touch*>(data);
    CategoryInfo* category = currentCategory();
    // Runs first for a stroke and sets up the state the other handlers use: drawingStroke for
    // visit, heldTouch and touchStart for the repeat, penSound for the loop. drawEnd takes all of
    // it down again.
    if (!category || !touch) return;
    const std::string name = category->nameText();
    if (category->getMakeupMode() == kMakeupModeDraw) {
        // From here until drawEnd, visit composes the painting again on every pass.
        drawingStroke = true;
        if (name == "gradual_color") {
            // Retained before the old one is released: when both are the same touch, releasing
            // first could drop its last reference.
            touch->retain();
            if (heldTouch) heldTouch->release();
            heldTouch = touch;
            touchStart = convertTouchToNodeSpace(touch);
            schedule(schedule_selector(ModelLayer::makeCanvasDraw), kGradualRepeatSeconds,
                     stage::kRepeatForever, kGradualRepeatSeconds);
            // One looped pen sound at a time: each repeat starts it afresh.
            if (penSound != RVUtils::kNoEffect) RVUtils::stopEffect(penSound);
            // The sound loops, so its id is kept for the next stroke to stop.
            penSound = RVUtils::playEffect("pen", true);
        }
    }
    // The sparkle depends on the category's name alone, not on its makeup mode, so it also starts
    // outside draw mode.
    if (name == "glisten_color" && paintParticle) {
        paintParticle->setVisible(true);
        paintParticle->setPosition(convertTouchToNodeSpace(touch));
        paintParticle->resetSystem();
    }
}

// Timer callback of the gradual colour. It hands the held touch to the canvas as if it had just
// begun, so each repeat lays one more dab where the finger rests.
void ModelLayer::makeCanvasDraw(float /*dt*/) {
    SharedLayerInfo* nail = getCurrentSharedLayer();
    // The canvas hears of no cancelled touch: a finger that is no longer down
    // ends the stroke here, or the colour would build up for ever.
    bool fingerDown = stage::Director::getInstance()->getTouchDispatcher()->getActiveTouchCount() > 0;
    if (!nail || !nail->canvas || !heldTouch || !fingerDown) {
        // drawEnd reads neither argument, so a null canvas is fine here; it also unschedules this
        // callback.
        drawEnd(nail ? nail->canvas : nullptr, nullptr);
        return;
    }
    // The held touch may be released by drawBegin's re-retain; keep it for the call.
    stage::Touch* touch = heldTouch;
    touch->retain();
    nail->canvas->doTouchBegan(touch);
    touch->release();
}

void ModelLayer::drawing(stage::Node* /*node*/, void* data) {
    auto* touch = static_cast<stage::Touch*>(data);
    CategoryInfo* category = currentCategory();
    if (!category || !touch) return;
    const std::string name = category->nameText();
    if (name == "gradual_color" && heldTouch) {
        // Measured from where the stroke began, not from the previous move. From (100, 100), a
        // move to (106, 108) is exactly 10 away and the repeats go on; (107, 108) is about 10.6
        // away and ends them. Coming back doesn't resume them: only drawBegin schedules the timer.
        if (convertTouchToNodeSpace(touch).distance(touchStart) > kGradualCancelDistance) {
            unschedule(schedule_selector(ModelLayer::makeCanvasDraw));
        }
    } else if (name == "glisten_color" && paintParticle) {
        paintParticle->setPosition(convertTouchToNodeSpace(touch));
    }
}

// Reached from the end of a stroke and from makeCanvasDraw, so it may run twice for one stroke;
// the null check on heldTouch keeps the second run from releasing the touch again.
void ModelLayer::drawEnd(stage::Node* /*node*/, void* /*data*/) {
    drawingStroke = false;
    unschedule(schedule_selector(ModelLayer::makeCanvasDraw));
    if (heldTouch) {
        heldTouch->release();
        heldTouch = nullptr;
    }
    if (paintParticle) paintParticle->stopSystem();
    // Stops every playing effect, not just the pen loop; penSound is then reset so that the next
    // stroke doesn't stop a stale id.
    RVUtils::stopAllEffect();
    penSound = RVUtils::kNoEffect;
}

// ---------------------------------------------------------------- composition

void ModelLayer::visit(stage::Renderer* renderer, const stage::AffineTransform& parentTransform) {
    stage::Layer::visit(renderer, parentTransform);
    CategoryInfo* category = currentCategory();
    // The extra render pass is made only during a stroke. Any other change to the canvas has to
    // call composePainting itself, as undoLastStepDraw does.
    if (drawingStroke && category && category->getMakeupMode() == kMakeupModeDraw) composePainting();
}

// Renders the clip sprite and then the canvas over it into the nail's texture. Both nodes are
// moved for the pass and put back afterwards.
void ModelLayer::composePainting() {
    SharedLayerInfo* nail = getCurrentSharedLayer();
    if (!nail || !nail->canvas || !nail->canvasTexture || !clipSprite) return;
    RVCanvas* canvas = nail->canvas;
    stage::RenderTexture* texture = nail->canvasTexture;
    stage::Point canvasPosition = canvas->getPosition();
    stage::Point clipPosition = clipSprite->getPosition();
    // The canvas stays hidden between compositions, and a hidden node would draw nothing into the
    // texture.
    canvas->setVisible(true);
    clipSprite->setPosition(nailInDraw);
    // nail_picture::draw applies no parent transform, so a node's own position is its place in the
    // texture. A canvas of 200 x 300 goes to (100, 150).
    canvas->setPosition(canvas->getContentSize().width / 2, canvas->getContentSize().height / 2);
    // Cleared to full transparency, or the previous composition would show through the new one.
    texture->beginWithClear(0, 0, 0, 0);
    nail_picture::draw(clipSprite);
    nail_picture::draw(canvas);
    texture->end();
    clipSprite->setPosition(clipPosition);
    // Hidden again so that the layer's normal pass doesn't draw the raw canvas as well as the
    // composed picture.
    canvas->setVisible(false);
    canvas->setPosition(canvasPosition);
}

// ---------------------------------------------------------------- pens

void ModelLayer::setPenSize(stage::Node* node, void* /*data*/) {
    RVUtils::playEffect("click2", false);
    int tag = node ? node->getTag() : 0;
    // Tags 1 to 6 select factors 0 to 5 of the table. A null node counts as tag 0 and is turned
    // away here, after the click has sounded.
    if (tag < 1 || tag > 6 || page != kPageFinger) return;
    float factor = kPenSizeFactors[tag - 1];
    // Stored and marked before the pen is looked up, so the choice is kept even when the current
    // nail has no pen.
    penSizeFactor = factor;
    markPenSize(tag);
    CategoryInfo* category = currentCategory();
    SharedLayerInfo* nail = getCurrentSharedLayer();
    RVPen* pen = nail && nail->canvas ? nail->canvas->getPen() : nullptr;
    if (!category || !pen) return;
    pen->setPenSize(factor * category->getPenScale(), 0);
    // The cast drops the fraction: a factor of 0.5 on a step of 5 gives 2.5, set as 2.
    pen->setDrawStep(static_cast<int>(factor * static_cast<float>(category->getDrawStep())));
}

void ModelLayer::setPenLayerVisible(bool visible, bool animated) {
    if (!penLayer) return;
    bool enabled = penLayer->isEnabled();
    penLayer->setVisible(true);
    // The enabled flag records whether the panel is out, so asking for the state it already has
    // doesn't restart the slide.
    if (visible == enabled) return;
    penLayer->setEnabled(visible, false);
    stage::Point target =
        visible ? penLayer->getSavedPosition() : stage::Point(kPenLayerHiddenX, penLayer->getPositionY());
    // A slide still under way would otherwise compete with the new one for the position.
    penLayer->stopAllActions();
    // Slides out in 0.3 s, then gives a small bounce: with a saved x of 60 it goes to 60, back to
    // 40 and to 60 again, 0.5 s in all.
    if (visible) {
        penLayer->runAction(stage::Sequence::create(stage::MoveTo::create(0.3f, target),
                                                    stage::MoveTo::create(0.1f, target - stage::Point(20, 0)),
                                                    stage::MoveTo::create(0.1f, target)));
    } else if (animated) {
        penLayer->runAction(stage::MoveTo::create(0.2f, target));
    } else {
        // Without animation the panel jumps to its hidden place and is made invisible too; the
        // next call makes it visible before anything else.
        penLayer->setPosition(target);
        penLayer->setVisible(false);
    }
}

void ModelLayer::undoLastStepDraw() {
    CategoryInfo* category = currentCategory();
    if (page != kPageFinger || !category) return;
    SharedLayerInfo* nail = getCurrentSharedLayer();
    if (!nail) return;
    if (category->getMakeupMode() == kMakeupModeDraw && nail->canvas) {
        drawingStroke = true;
        nail->canvas->undo();
        // The canvas itself is hidden, so the undone step disappears from view only once the
        // picture is composed again.
        composePainting();
        drawingStroke = false;
    } else if (category->getMakeupMode() == kMakeupModeFlowerPrint && nail->flowerLayer) {
        nail->flowerLayer->undo();
    }
}
