// KPPlayerSurvey: asks the player once per installation, in a modal panel,
// for either gender (two picture buttons) or age (a ten-key pad with a
// two-digit display, in a pink or a green design). The answer goes to the
// host as an analytics event, the fact that it was answered is stored
// ("playerSurveyGender", "playerSurveyAge"; one age flag for both designs),
// and the owner's callback runs when the panel closes. A question already
// answered calls the callback at once. The survey is a child of its owner;
// the panel and the dialog are owned through the scene graph; the owner (the
// callback's target) is not retained. Main (GL) thread only.
#pragma once

#include "stage/base/Handlers.h"
#include "stage/core/Layer.h"

class RVLayerJson;

namespace kp {

class KPModalDialog;

enum KPSurveyType : int {
    kKPSurveyGender = 0,
    kKPSurveyAgePink = 1,
    kKPSurveyAgeGreen = 2,
};

class KPPlayerSurvey : public stage::Layer {
public:
    static constexpr const char* kGenderKey = "playerSurveyGender";
    static constexpr const char* kAgeKey = "playerSurveyAge";
    static constexpr const char* kEnterAgeMessage = "Please enter your Age.";
    /// The buttons' touch priority, and the dialog's just behind them.
    static constexpr int kButtonTouchPriority = -200001;
    static constexpr int kDialogTouchPriority = -200000;
    /// Seconds from closing until the survey leaves its parent.
    static constexpr float kRemoveDelay = 1.0f;

    /// Each shows its question unless already answered, in which case
    /// parent->*callback runs at once (when set).
    static void showGenderDialog(stage::Node* parent, int zOrder, stage::SEL_CallFunc callback);
    static void showAgeDialogPink(stage::Node* parent, int zOrder, stage::SEL_CallFunc callback);
    static void showAgeDialogGreen(stage::Node* parent, int zOrder, stage::SEL_CallFunc callback);
    /// Shows the survey of `type` on `parent`; null when its layout cannot be used (logged).
    static KPPlayerSurvey* showDialog(KPSurveyType type, stage::Node* parent, int zOrder,
                                      stage::SEL_CallFunc callback);

    /// The layout of a type; null for an unknown type.
    static const char* layoutFile(int type);

    bool init(int surveyType, stage::Node* owner, stage::SEL_CallFunc ownerCallback);
    void show();
    /// Plays "close", closes the panel, runs the callback once and leaves the parent 1 s later.
    void closeMe();
    void initGender(int touchPriority);
    void initAge(int touchPriority);
    void onGenderButtonClick(stage::Node* node, void* data);
    void onAgeButtonClick(stage::Node* node, void* data);

    int getType() const { return type; }
    RVLayerJson* getLayout() const { return layout; }
    KPModalDialog* getDialog() const { return dialog; }
    bool isClosed() const { return closed; }

private:
    KPPlayerSurvey() = default;
    using stage::Layer::init;

    int type = kKPSurveyGender;
    stage::Node* target = nullptr;  // not retained: the parent, which outlives its child
    stage::SEL_CallFunc callback = nullptr;
    RVLayerJson* layout = nullptr;    // owned through the dialog
    KPModalDialog* dialog = nullptr;  // a child
    /// Set by closeMe: the panel's buttons still take taps while it shrinks
    /// away, and an answer counts only once.
    bool closed = false;
};

}  // namespace kp
