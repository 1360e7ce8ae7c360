// MakeupScene's tutorial hints, from one layout over the hands: the nail
// hint walks its pointing pictures over the current hand's nails, one every
// 3 s, until a nail is first opened; the ring hint pulses over the fingers
// from a ring choice until a ring has been applied. Both end once per
// process; the layout goes once neither can show again.
#include "app/GameApplication.h"
#include "design/MakeupScene.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "model/ModelLayer.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/FadeTo.h"
#include "stage/actions/RepeatForever.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"

namespace {

constexpr const char* kTutorialFile = "game/json/tutorial.json";
constexpr const char* kHintLayers[] = {"left_nail", "left_rings", "right_nail", "right_rings"};
constexpr float kHintWait = 1.0f;
constexpr float kHintFade = 1.0f;
constexpr float kRingHold = 0.5f;

}  // namespace

void MakeupScene::showTutorial() {
    // 1. Nothing left to teach: the layout goes for good.
    const bool active = !s_ringsHintDone || (!s_fingerHintDone && handHint);
    if (!active) {
        if (tutorialLayer) {
            // The call may come from a hint picture's own action: the layout
            // lives to the end of the frame.
            tutorialLayer->retain();
            tutorialLayer->autorelease();
            tutorialLayer->removeFromParentAndCleanup(true);
        }
        tutorialLayer = nullptr;
        return;
    }

    // 2.
    if (!tutorialLayer) {
        tutorialLayer = RVLayerJson::create(kTutorialFile);
        if (!tutorialLayer) {
            stage::log(stage::kLogWarn, "MakeupScene", "no tutorial layout %s", kTutorialFile);
            return;
        }
        const stage::Size win = stage::Director::getInstance()->getWinSize();
        tutorialLayer->setScale(TO_SCALE_WIDTH);
        tutorialLayer->ignoreAnchorPointForPosition(false);
        tutorialLayer->setAnchorPoint(stage::Point(0.5f, 0.5f));
        tutorialLayer->setPosition(win.width / 2, win.height / 2);
        addChild(tutorialLayer, kTutorialZOrder);
    }

    // 3.
    for (const char* name : kHintLayers) {
        RVLayer* hints = tutorialLayer->getSubLayerByKey(name);
        if (!hints) continue;
        for (stage::Node* picture : hints->getChildren()) {
            picture->setVisible(false);
            picture->stopAllActions();
        }
    }

    const bool left = currentHand == leftHand;
    if (handHint && !s_fingerHintDone) {
        // 4. One picture after the other, on the hand being designed.
        RVLayer* hints = tutorialLayer->getSubLayerByKey(left ? "left_nail" : "right_nail");
        const int count = hints ? static_cast<int>(hints->getChildrenCount()) : 0;
        if (count == 0) return;
        ++s_hintFrameIndex;
        if (s_hintFrameIndex < 0 || s_hintFrameIndex >= count) s_hintFrameIndex = 0;
        stage::Node* picture = hints->getChildren().at(static_cast<size_t>(s_hintFrameIndex));
        picture->setVisible(true);
        picture->setOpacity(0);
        picture->runAction(stage::Sequence::create(
            stage::DelayTime::create(kHintWait), stage::FadeTo::create(kHintFade, 255),
            stage::FadeTo::create(kHintFade, 0),
            stage::CallFunc::create(this, callfunc_selector(MakeupScene::showTutorial))));
    } else if (!s_ringsHintDone && ringsHint) {
        // 5. Every ring picture pulses until a ring is applied.
        RVLayer* hints = tutorialLayer->getSubLayerByKey(left ? "left_rings" : "right_rings");
        if (!hints) return;
        for (stage::Node* picture : hints->getChildren()) {
            picture->setVisible(true);
            picture->setOpacity(0);
            picture->runAction(stage::RepeatForever::create(stage::Sequence::create(
                stage::DelayTime::create(kHintWait), stage::FadeTo::create(kHintFade, 255),
                stage::DelayTime::create(kRingHold), stage::FadeTo::create(kHintFade, 0))));
        }
    }
    // 6. Otherwise all stays hidden while a ring hint may still come.
}
