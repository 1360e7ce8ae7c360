/*
 * Runs a tap-counting gate from creation to removal. show builds the panel, bird and dialog
 * through init, adds the gate to its parent and marks it as showing. Each bird tap then replaces
 * the one pending action, which ends in either passedAndCloseMe or closeMe. Both set finished
 * first, so only one of them takes effect, and both free s_isShowing for the next gate.
 */
#include "panels/KPForParent.h"

#include "framework/loading/RVSpritePList.h"
#include "framework/nodes/RVActionRemove.h"
#include "framework/nodes/RVSpriteAni.h"
#include "framework/utils/RVUtils.h"
#include "panels/KPModalDialog.h"
#include "stage/actions/CallFunc.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"

namespace kp {

namespace {
const char* const kTag = "KPForParent";
}

int KPForParent::s_isShowing = -1;

KPForParent* KPForParent::show(stage::Node* parent, int zOrder, SEL_KPForParentCallback callback, int value,
                               const char* text, int touchPriority) {
    if (s_isShowing == 1 || !parent) return nullptr;
    // The state leaves -1 only once a gate is really shown, so after a failed first attempt the
    // next one seeds again.
    if (s_isShowing == -1) RVUtils::randomize();
    KPForParent* gate = stage::makeAutoreleased(new KPForParent(), [&](KPForParent* g) {
        return g->init(parent, callback, value, text, touchPriority);
    });
    // A failed init has not touched the parent or s_isShowing, so a later call can try again.
    if (!gate) return nullptr;
    parent->addChild(gate, zOrder);
    gate->show();
    s_isShowing = 1;
    return gate;
}

bool KPForParent::init(stage::Node* owner, SEL_KPForParentCallback ownerCallback, int ownerValue,
                       const char* ownerText, int touchPriority) {
    // The panel listens at p and its buttons at p - 1, which puts them ahead of it: by default
    // -200001 against -200000.
    const int p = touchPriority == 0 ? kDefaultTouchPriority : touchPriority;
    // 1.
    if (!stage::Layer::init()) return false;
    tapCount = 0;
    birdSoundId = 0;
    target = owner;
    callback = ownerCallback;
    value = ownerValue;
    if (ownerText) text = ownerText;

    // 2. the panel, at the window's centre
    panel = RVSpritePList::create(kDescriptionFile, false);
    RVSprite* still = panel ? panel->getSubSpriteByIndex(kBirdTag) : nullptr;
    RVSprite* close = panel ? panel->getSubSpriteByIndex(kCloseButtonTag) : nullptr;
    // Both are required: without the bird the gate can't be passed, and without the button it
    // can't be closed by hand.
    if (!still || !close) {
        stage::log(stage::kLogWarn, kTag, "%s has no bird or close button", kDescriptionFile);
        return false;
    }
    close->setOnClick(this, rvtouch_selector(KPForParent::onButtonClick));
    close->setTouchPriority(p - 1);
    const stage::Size win = stage::Director::getInstance()->getWinSize();
    panel->setPosition(win.width / 2, win.height / 2);

    // 3. the number of taps asked for
    requiredTaps = RVUtils::randomInt(3) + 2;
    // The number's picture is optional to init; the count to reach is held in requiredTaps either
    // way.
    if (RVSprite* number = panel->getSubSpriteByKey("num")) {
        number->loadSpriteTexture(RVUtils::createFileName("forParent/", requiredTaps, 3, nullptr), false);
    }

    // 4. the bird becomes a flip-book in the still's place
    const std::string birdFile = still->getSpriteFileName();
    bird = RVSpriteAni::create(birdFile);
    if (!bird) {
        stage::log(stage::kLogWarn, kTag, "the bird picture \"%s\" does not load", birdFile.c_str());
        return false;
    }
    bird->setPosition(still->getPosition());
    bird->setScale(still->getScale());
    bird->setTouchPriority(p - 1);
    bird->noClickMoveEffect();
    bird->setOnClick(this, rvtouch_selector(KPForParent::onButtonClick));
    // The flip-book takes over the still's tag, by which onButtonClick recognises a tap on the
    // bird.
    panel->setSubNode(kBirdTag, bird);
    // A flip-book that doesn't initialise isn't fatal: the bird still takes taps, as its click
    // handler is already set.
    if (bird->initAni(kBirdFramesPrefix, kBirdFrameCount, kBirdFrameDelay, 1, false, 1, 2)) {
        bird->playAni(true, false, false);
    }

    // 5.
    dialog = KPModalDialog::create(panel);
    if (!dialog) return false;
    dialog->setNewTouchPriority(p);
    // The panel takes what its buttons leave, so that a grown-up's taps on it
    // never reach the running scene underneath.
    panel->setTouchPriority(p);
    panel->setSwallowTouches(true);
    addChild(dialog);
    return true;
}

void KPForParent::show() {
    dialog->show(kKPModalDialogAnimationPop);
    RVUtils::umengEvent1("parentControl", "show");
}

void KPForParent::onButtonClick(stage::Node* node, void* /*data*/) {
    // The buttons still react while the panel closes, and a late tap must not start a new action.
    if (finished || !node) return;
    if (node->getTag() == kCloseButtonTag) {
        closeMe();
        return;
    }
    if (node->getTag() != kBirdTag) return;

    // Ends the previous tap's sound so that quick taps don't overlap.
    RVUtils::stopEffect(birdSoundId);
    birdSoundId = RVUtils::playEffect("forParentBird");
    stopAllActions();  // every tap cancels the pending close or pass
    ++tapCount;
    // With 3 taps required, taps 1 and 2 each start the 2 s timeout and tap 3 starts the 1.5 s
    // wait. A fourth tap within that wait cancels the pass and closes the gate. No timer runs
    // before the first tap, so the gate waits for it without limit.
    if (tapCount == requiredTaps) {
        runAction(stage::Sequence::create(
            stage::DelayTime::create(kPassDelay),
            stage::CallFunc::create(this, callfunc_selector(KPForParent::passedAndCloseMe))));
    } else if (tapCount > requiredTaps) {
        closeMe();
        return;
    } else {
        runAction(
            stage::Sequence::create(stage::DelayTime::create(kTapTimeout),
                                    stage::CallFunc::create(this, callfunc_selector(KPForParent::closeMe))));
    }
    bird->playAni(true, false, false);  // from its first frame again
}

void KPForParent::passedAndCloseMe() {
    if (finished) return;
    // Set before the callback, so that a closeMe called from inside it does nothing.
    finished = true;
    // Cleared before the callback, which may therefore show another gate itself.
    s_isShowing = 0;
    // The owner's callback or the removal may drop the last reference.
    stage::RefPtr<KPForParent> keepAlive(this);
    // A null callback is allowed: the gate then passes and leaves without telling anyone.
    if (target && callback) (target->*callback)(value, text.c_str());
    removeFromParentAndCleanup(true);
    RVUtils::umengEvent1("parentControl", "passed");
}

void KPForParent::closeMe() {
    if (finished) return;
    finished = true;
    RVUtils::playEffect("close");
    // Freed at once, not on removal, so a new gate can be shown during the second this one needs
    // to go away.
    s_isShowing = 0;
    // A pass that is still pending must not call back after a close.
    stopAllActions();
    dialog->close(false);
    // Must come after stopAllActions, which would otherwise cancel the removal and leave the
    // closed gate on its owner.
    runAction(stage::Sequence::create(stage::DelayTime::create(kRemoveDelay), RVActionRemove::create()));
}

}  // namespace kp
