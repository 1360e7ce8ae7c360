/*
 * Puts a one-time question to the player on a layer that wraps a JSON layout in a KPModalDialog.
 * The per-question entry points first read a stored flag: if it is set, the parent's callback runs
 * straight away, otherwise showDialog builds the survey, adds it to the parent and opens it. Taps
 * come back through two handlers that identify the button by its layout key, and an accepted
 * answer is reported, stored and followed by closeMe. The callback then runs while the panel is
 * still animating away, and the survey leaves its parent afterwards, taking the dialog and the
 * layout with it.
 */
#include "panels/KPPlayerSurvey.h"

#include <cstdlib>
#include <string>

#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVActionRemove.h"
#include "framework/utils/RVUtils.h"
#include "panels/KPModalDialog.h"
#include "stage/actions/DelayTime.h"
#include "stage/actions/Sequence.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/services/UserDefault.h"
#include "stage/text/LabelTTF.h"

namespace kp {

namespace {

const char* const kTag = "KPPlayerSurvey";

bool isAnswered(const char* key) { return stage::UserDefault::getInstance()->getBoolForKey(key, false); }

// Flushes at once instead of waiting for a later save, so the question stays answered even if the
// app ends soon afterwards.
void storeAnswered(const char* key) {
    stage::UserDefault* settings = stage::UserDefault::getInstance();
    settings->setBoolForKey(key, true);
    settings->flush();
}

// On the answered path no survey is created, and the callback is invoked on the parent just as
// closeMe would do later, so the owner continues the same way in both cases.
void showUnlessAnswered(const char* key, KPSurveyType type, stage::Node* parent, int zOrder,
                        stage::SEL_CallFunc callback) {
    if (isAnswered(key)) {
        if (parent && callback) (parent->*callback)();
        return;
    }
    KPPlayerSurvey::showDialog(type, parent, zOrder, callback);
}

}  // namespace

void KPPlayerSurvey::showGenderDialog(stage::Node* parent, int zOrder, stage::SEL_CallFunc callback) {
    showUnlessAnswered(kGenderKey, kKPSurveyGender, parent, zOrder, callback);
}

void KPPlayerSurvey::showAgeDialogPink(stage::Node* parent, int zOrder, stage::SEL_CallFunc callback) {
    showUnlessAnswered(kAgeKey, kKPSurveyAgePink, parent, zOrder, callback);
}

void KPPlayerSurvey::showAgeDialogGreen(stage::Node* parent, int zOrder, stage::SEL_CallFunc callback) {
    showUnlessAnswered(kAgeKey, kKPSurveyAgeGreen, parent, zOrder, callback);
}

// Does not look at the stored flag, so a direct call asks again even after an answer.
KPPlayerSurvey* KPPlayerSurvey::showDialog(KPSurveyType type, stage::Node* parent, int zOrder,
                                           stage::SEL_CallFunc callback) {
    if (!parent) return nullptr;
    KPPlayerSurvey* survey = stage::makeAutoreleased(
        new KPPlayerSurvey(), [&](KPPlayerSurvey* s) { return s->init(type, parent, callback); });
    if (!survey) return nullptr;
    // The survey must be in the parent before show, because the dialog sizes its mask through its
    // world transform, which includes the parent's.
    parent->addChild(survey, zOrder);
    survey->show();
    return survey;
}

const char* KPPlayerSurvey::layoutFile(int type) {
    switch (type) {
        case kKPSurveyGender:
            return "playerSurvey/gender/gender.json";
        case kKPSurveyAgePink:
            return "playerSurvey/age_pink/age_pink.json";
        case kKPSurveyAgeGreen:
            return "playerSurvey/age_green/age_green.json";
        default:
            return nullptr;
    }
}

// Works from the inside out: layout, button handlers, position, then the dialog around it. A false
// return at any step makes showDialog return null before anything is added to the parent.
bool KPPlayerSurvey::init(int surveyType, stage::Node* owner, stage::SEL_CallFunc ownerCallback) {
    // 1.
    type = surveyType;
    target = owner;
    callback = ownerCallback;
    if (!stage::Layer::init()) return false;

    // 2. the panel; a layout that loads nothing cannot be answered
    const char* file = layoutFile(type);
    if (!file) {
        stage::log(stage::kLogWarn, kTag, "unknown survey type %d", type);
        return false;
    }
    layout = RVLayerJson::create(file);
    if (!layout || layout->getSubNodeCount() == 0) {
        stage::log(stage::kLogWarn, kTag, "%s: no panel to show", file);
        return false;
    }
    // layoutFile has already refused unknown types, so the else branch only sees the two age
    // designs.
    if (type == kKPSurveyGender) {
        initGender(kButtonTouchPriority);
    } else {
        initAge(kButtonTouchPriority);
    }

    // 3.
    const stage::Size win = stage::Director::getInstance()->getWinSize();
    // With the anchor in the middle, the dialog's scale animations grow and shrink the panel about
    // the centre of the window.
    layout->ignoreAnchorPointForPosition(false);
    layout->setAnchorPoint(stage::Point(0.5f, 0.5f));
    layout->setPosition(win.width / 2, win.height / 2);

    // 4.
    dialog = KPModalDialog::create(layout);
    if (!dialog) return false;
    // KPModalDialog::create has just set its own priorities (-99999 for the dialog, -127 for the
    // panel), so these must come after it. Lower numbers are asked first: the buttons at -200001,
    // then the dialog and the panel at -200000.
    dialog->setNewTouchPriority(kDialogTouchPriority);
    // The panel takes what its buttons leave: taps on it reach nothing underneath.
    layout->setTouchPriority(kDialogTouchPriority);
    layout->setSwallowTouches(true);
    addChild(dialog);
    return true;
}

void KPPlayerSurvey::show() { dialog->show(kKPModalDialogAnimationPop); }

void KPPlayerSurvey::initGender(int touchPriority) {
    for (const char* name : {"btnGirl", "btnBoy"}) {
        layout->setSubNodeOnClick(name, this, rvtouch_selector(KPPlayerSurvey::onGenderButtonClick), 1,
                                  touchPriority, true);
    }
}

void KPPlayerSurvey::initAge(int touchPriority) {
    // There is nothing to clear yet; the first digit makes this button visible.
    if (stage::Node* cancel = layout->getSubNodeByKey("btnCancel")) cancel->setVisible(false);
    const SEL_RVTouchHandler handler = rvtouch_selector(KPPlayerSurvey::onAgeButtonClick);
    layout->setSubNodeOnClick("btnCancel", this, handler, 1, touchPriority, true);
    layout->setSubNodeOnClick("btnOK", this, handler, 1, touchPriority, true);
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string name = "num" + std::to_string(digit);
        layout->setSubNodeOnClick(name.c_str(), this, handler, 1, touchPriority, true);
    }
}

void KPPlayerSurvey::onGenderButtonClick(stage::Node* node, void* /*data*/) {
    if (closed) return;
    const char* name = layout->getSubKeyByNode(node);
    if (!name) return;
    const std::string key = name;
    if (key == "btnGirl") {
        RVUtils::umengEvent1("gender", "girl");
    } else if (key == "btnBoy") {
        RVUtils::umengEvent1("gender", "boy");
    }
    storeAnswered(kGenderKey);
    closeMe();
}

// One handler serves all twelve keys. The label's text is the only place where the number typed so
// far is kept, so each tap reads it afresh.
void KPPlayerSurvey::onAgeButtonClick(stage::Node* node, void* /*data*/) {
    if (closed) return;
    const char* found = layout->getSubKeyByNode(node);
    stage::LabelTTF* label = layout->getSubLabelByKey("textAge");
    if (!found || !label) return;
    const std::string name = found;
    const std::string text = label->getString();
    stage::Node* cancel = layout->getSubNodeByKey("btnCancel");

    if (name == "btnOK") {
        // An empty display, "0" and "00" are refused: the message appears, nothing is stored and
        // the panel stays open.
        if (!text.empty() && std::atoi(text.c_str()) > 0) {
            RVUtils::umengEvent1("age", text.c_str());
            storeAnswered(kAgeKey);
            closeMe();
        } else {
            RVUtils::showMessage(kEnterAgeMessage);
        }
    } else if (name == "btnCancel") {
        label->setString("");
        // Two digits are the limit: with "4" shown, "num2" gives "42", and a further digit is
        // ignored until btnCancel empties the label. The digit is what follows the three letters
        // of "num".
        if (cancel) cancel->setVisible(false);
    } else if (name.rfind("num", 0) == 0 && text.size() != 2) {
        if (cancel) cancel->setVisible(true);
        label->setString(text + std::to_string(std::atoi(name.c_str() + 3)));
    }
}

void KPPlayerSurvey::closeMe() {
    if (closed) return;
    // Set before the callback runs, so a callback that calls closeMe again returns at once.
    closed = true;
    RVUtils::playEffect("close");
    // The dialog is not asked to remove itself: it hides after 0.6 s and goes with the survey
    // after 1 s, by when the 0.4 s exit animation is over.
    dialog->close(false);
    if (target && callback) (target->*callback)();
    runAction(stage::Sequence::create(stage::DelayTime::create(kRemoveDelay), RVActionRemove::create()));
}

}  // namespace kp
