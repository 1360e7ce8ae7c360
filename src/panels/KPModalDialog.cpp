#include "panels/KPModalDialog.h"

#include "framework/nodes/RVActionRemove.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/ActionInterval.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Hide.h"
#include "stage/actions/ScaleTo.h"
#include "stage/actions/Sequence.h"
#include "stage/actions/Show.h"
#include "stage/actions/Spawn.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/LayerColor.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDispatcher.h"

using stage::Node;
using stage::Rect;

namespace kp {

namespace {

using OpacityList = std::vector<std::pair<stage::RefPtr<Node>, uint8_t>>;

/// Fades a group of nodes (a panel and everything inside it) out together:
/// each goes from its own opacity to 0, since engine nodes do not pass their
/// opacity on to their children.
class FadeTreeOut : public stage::ActionInterval {
public:
    static FadeTreeOut* create(float duration, OpacityList nodes) {
        auto* action = new FadeTreeOut();
        action->initWithDuration(duration);
        action->nodes_ = std::move(nodes);
        return stage::makeAutoreleased(action);
    }
    void update(float t) override {
        const float left = 1.0f - std::min(std::max(t, 0.0f), 1.0f);
        for (auto& [node, opacity] : nodes_) node->setOpacity(static_cast<uint8_t>(opacity * left + 0.5f));
    }
    FadeTreeOut* clone() const override { return create(getDuration(), nodes_); }

private:
    FadeTreeOut() = default;
    OpacityList nodes_;
};

void collectOpacities(Node* node, OpacityList& out) {
    out.emplace_back(node, node->getOpacity());
    for (Node* child : node->getChildren()) collectOpacities(child, out);
}

/// The greatest touch priority among a node and the framework nodes inside it.
int highestTouchPriority(Node* node, int highest) {
    if (RVBase* base = RVBase::convertToRVBase(node)) highest = std::max(highest, base->getTouchPriority());
    for (Node* child : node->getChildren()) highest = highestTouchPriority(child, highest);
    return highest;
}

stage::TouchDispatcher* dispatcher() { return stage::Director::getInstance()->getTouchDispatcher(); }

}  // namespace

KPModalDialog* KPModalDialog::create(RVBase* content) {
    return stage::makeAutoreleased(new KPModalDialog(),
                                   [&](KPModalDialog* dialog) { return dialog->init(content); });
}

KPModalDialog::~KPModalDialog() {
    if (shieldRegistered) dispatcher()->removeDelegate(&shield);
}

bool KPModalDialog::init(RVBase* panel) {
    if (!panel) {
        stage::log(stage::kLogWarn, "KPModalDialog", "create: no content");
        return false;
    }
    // 1. a hidden plain layer
    if (!RVLayer::init()) return false;
    setVisible(false);
    // 2. the dialog claims every touch outside the panel, also while another
    //    framework node holds a finger
    clickAble = true;
    noClickMoveEffect();
    swallowTouches = true;
    exclusiveTouch = false;
    setNewTouchPriority(kDialogTouchPriority);
    // 3. the mask (transparent until shown) behind the panel
    mask = stage::LayerColor::create(stage::Color4B(0, 0, 0, 0));
    if (!mask) return false;
    addChild(mask);
    // 4. the panel: clickable (so taps on it stay inside), above the dialog in touch order, off until shown
    content = panel;
    Node* node = content->nodeInstance();
    content->saveCurrentScale();
    content->clickAble = true;
    content->noClickMoveEffect();
    content->setNewTouchPriority(kContentTouchPriority);
    content->setEnabled(false, false);
    addChild(node);
    return true;
}

bool KPModalDialog::isShowing() { return content->isEnabled(); }

void KPModalDialog::show(KPModalDialogAnimationType type) { show(static_cast<int>(type)); }

void KPModalDialog::show(int type) {
    // 1. showing twice does nothing
    if (isVisible()) return;
    // 2. visible and touchable; the panel appears with its animation
    animationType = type;
    content->nodeInstance()->setVisible(false);
    content->setEnabled(true, false);
    setVisible(true);
    // 3. the mask covers the window, expressed in the dialog's space (the
    //    mask's parent), so a moved or scaled dialog is still covered
    stage::Size win = stage::Director::getInstance()->getWinSize();
    Rect cover = getWorldToNodeTransform().apply(Rect(0, 0, win.width, win.height));
    mask->setContentSize(cover.size);
    mask->setPosition(cover.origin);
    // 4. the mask darkens step by step
    stopFadeTimer();
    schedule(schedule_selector(KPModalDialog::fadeInMaskLayerTimer), kMaskTimerInterval);
    // 5. the panel's entrance
    doShowAnimation(type);
    if (isRunning()) registerShield();
}

int KPModalDialog::getShieldTouchPriority() const {
    return highestTouchPriority(content->nodeInstance(), kContentTouchPriority) + 1;
}

void KPModalDialog::registerShield() {
    // The panel's buttons may have changed priority since the last show.
    const int priority = getShieldTouchPriority();
    if (shieldRegistered) {
        dispatcher()->setPriority(priority, &shield);
    } else {
        dispatcher()->addTargetedDelegate(&shield, priority, true);
        shieldRegistered = true;
    }
}

void KPModalDialog::onEnter() {
    RVLayer::onEnter();
    registerShield();
}

void KPModalDialog::onExit() {
    if (shieldRegistered) dispatcher()->removeDelegate(&shield);
    shieldRegistered = false;
    RVLayer::onExit();
}

bool KPModalDialog::PanelShield::onTouchBegan(stage::Touch* /*touch*/) {
    return dialog.isVisible() && dialog.isRunning();
}

void KPModalDialog::saveTreeOpacities() {
    // A close during an earlier fade keeps the opacities from before that fade.
    if (!treeOpacities.empty()) return;
    collectOpacities(content->nodeInstance(), treeOpacities);
}

void KPModalDialog::restoreTreeOpacities() {
    for (auto& [node, opacity] : treeOpacities) node->setOpacity(opacity);
    treeOpacities.clear();
}

void KPModalDialog::doShowAnimation(int type) {
    Node* node = content->nodeInstance();
    float s = content->getSavedScale();
    node->stopAllActions();
    node->setScale(0.5f * s);
    // A type-2 close faded the panel out; every show starts from its own opacities.
    restoreTreeOpacities();
    if (type == kKPModalDialogAnimationEaseBack) {
        node->runAction(stage::Sequence::create(stage::Show::create(),
                                                stage::EaseBackOut::create(stage::ScaleTo::create(0.5f, s))));
    } else if (type == kKPModalDialogAnimationPop) {
        node->runAction(stage::Sequence::create(stage::Show::create(), stage::ScaleTo::create(0.2f, 1.2f * s),
                                                stage::ScaleTo::create(0.1f, 0.8f * s),
                                                stage::ScaleTo::create(0.1f, s)));
    }
}

void KPModalDialog::close(bool remove) {
    // 1. closing twice does nothing
    if (!content->isEnabled()) return;
    // 2. the panel takes no more touches
    content->setEnabled(false, false);
    // 3. hidden after the exit animation, and removed from its parent when asked
    stopAllActions();
    // The delay outlasts the mask fade (at most 150 / 300 = 0.5 s) and the panel's own animation
    // (0.4 or 0.5 s), so neither is cut off. A removal follows 0.1 s after the hide.
    runAction(stage::Sequence::create(stage::DelayTime::create(kHideDelay), stage::Hide::create()));
    if (remove)
        runAction(stage::Sequence::create(stage::DelayTime::create(kRemoveDelay), RVActionRemove::create()));
    // 4. the mask lightens step by step
    stopFadeTimer();
    schedule(schedule_selector(KPModalDialog::fadeOutMaskLayerTimer), kMaskTimerInterval);
    // 5. the panel's exit
    doCloseAnimation(animationType);
}

void KPModalDialog::doCloseAnimation(int type) {
    Node* node = content->nodeInstance();
    float s = content->getSavedScale();
    node->stopAllActions();
    if (type == kKPModalDialogAnimationEaseBack) {
        saveTreeOpacities();
        node->runAction(stage::Sequence::create(
            stage::Spawn::create(FadeTreeOut::create(0.5f, treeOpacities),
                                 stage::EaseBackIn::create(stage::ScaleTo::create(0.5f, 0.5f))),
            stage::Hide::create()));
    } else if (type == kKPModalDialogAnimationPop) {
        node->runAction(stage::Sequence::create(stage::ScaleTo::create(0.2f, 1.3f * s),
                                                stage::ScaleTo::create(0.2f, 0.1f * s),
                                                stage::Hide::create()));
    }
}

// ---------------------------------------------------------------- mask timers

void KPModalDialog::stopFadeTimer() {
    // Both timers are removed, so that a fade-in and a fade-out never pull the opacity in opposite
    // directions.
    unschedule(schedule_selector(KPModalDialog::fadeInMaskLayerTimer));
    unschedule(schedule_selector(KPModalDialog::fadeOutMaskLayerTimer));
}

void KPModalDialog::fadeInMaskLayerTimer(float dt) {
    // The step starts from the mask's present opacity and scales with dt: 0.01 s adds 3. The limit
    // is applied before the cast, so 149 + 3 is stored as 150.
    float opacity = static_cast<float>(mask->getOpacity()) + dt * kMaskFadeSpeed;
    if (opacity >= kMaskOpacity) {
        stopFadeTimer();
        opacity = kMaskOpacity;
    }
    mask->setOpacity(static_cast<uint8_t>(opacity));
}

void KPModalDialog::fadeOutMaskLayerTimer(float dt) {
    float opacity = static_cast<float>(mask->getOpacity()) - dt * kMaskFadeSpeed;
    // A negative value does not fit uint8_t, so 2 - 3 becomes 0 before the cast. A close at
    // opacity 90 fades out in about 0.3 s.
    if (opacity <= 0) {
        stopFadeTimer();
        opacity = 0;
    }
    mask->setOpacity(static_cast<uint8_t>(opacity));
}

// ---------------------------------------------------------------- touches

bool KPModalDialog::containsTouchLocation(stage::Touch* touch) {
    return !content->containsTouchLocation(touch);
}

bool KPModalDialog::touchBegan(stage::Touch* touch) {
    // The dialog is still visible during the hide delay after close, so it goes on claiming
    // outside touches until it hides.
    if (!isVisible() || !isEnabled()) return false;
    // The panel's own nodes handle touches on it.
    if (content->containsTouchLocation(touch)) return false;
    // A second finger outside the panel must not reach what lies underneath
    // either: it is claimed, but only the first one can make a click.
    if (touching) return true;
    return RVBase::touchBegan(touch);
}

void KPModalDialog::touchMoved(stage::Touch* touch) {
    // touchBegan also claims extra fingers, whose later events arrive here too; the id check keeps
    // them from disturbing the tracked one.
    if (touching && touch->getId() == touchId) RVBase::touchMoved(touch);
}

void KPModalDialog::touchEnded(stage::Touch* touch) {
    // Without the id check, lifting an extra finger would be handled as the end of the tracked
    // touch.
    if (touching && touch->getId() == touchId) RVBase::touchEnded(touch);
}

void KPModalDialog::touchCancelled(stage::Touch* touch) {
    if (touching && touch->getId() == touchId) RVBase::touchCancelled(touch);
}

}  // namespace kp
