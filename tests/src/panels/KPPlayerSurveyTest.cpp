// The player survey on the real layouts, through the dispatcher on the
// manual clock: the age pad's two digits and its cancel key, the OK rules,
// the events and stored flags of both questions, the once-per-installation
// rule (one age flag for both designs), and the callback run once on close.
#include <gtest/gtest.h>

#include "PackPanelsFixture.h"
#include "framework/loading/RVLayerJson.h"
#include "panels/KPModalDialog.h"
#include "panels/KPPlayerSurvey.h"
#include "stage/text/LabelTTF.h"

using kp::KPPlayerSurvey;

using paneltest::OwnerNode;

namespace {

// Answers the player survey by tapping its real layouts and checks the events sent, the stored
// flags and the calls made to the owner. open shows a survey and waits until it can be tapped,
// press taps a node by its key, and the small readers look at the display and the flags. An
// accepted answer stores its flag, sends one event and calls the owner at once, while the panel
// itself leaves 1 s later. Both age designs share one flag, so the order in which surveys are
// answered within a test matters.
class KPPlayerSurveyTest : public paneltest::PackPanelsFixture {
protected:
    /// Shows a survey of `type` and waits for its pop-in.
    KPPlayerSurvey* open(kp::KPSurveyType type) {
        KPPlayerSurvey* survey =
            KPPlayerSurvey::showDialog(type, owner, 5, callfunc_selector(OwnerNode::closed));
        stepSeconds(0.5);
        return survey;
    }
    void press(KPPlayerSurvey* survey, const char* name) {
        stage::Node* node = survey->getLayout()->getSubNodeByKey(name);
        // A failed assertion leaves only this helper and not the calling test, and it needs a
        // function that returns void.
        ASSERT_NE(node, nullptr) << name;
        tapNode(node);
    }
    static std::string display(KPPlayerSurvey* survey) {
        return survey->getLayout()->getSubLabelByKey("textAge")->getString();
    }
    static bool cancelShown(KPPlayerSurvey* survey) {
        return survey->getLayout()->getSubNodeByKey("btnCancel")->isVisible();
    }
    static bool stored(const char* key) {
        return stage::UserDefault::getInstance()->getBoolForKey(key, false);
    }
    int surveysOnOwner() const {
        int n = 0;
        // Counts by type, so other children are ignored. A closed survey still counts until it is
        // removed.
        for (stage::Node* child : owner->getChildren()) n += dynamic_cast<KPPlayerSurvey*>(child) ? 1 : 0;
        return n;
    }
};

TEST_F(KPPlayerSurveyTest, ThePadTakesTwoDigitsAndCancelClearsThem) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        const char* shown;
        bool cancelVisible;
    };
    const Case cases[] = {
        {"nothing yet", {}, "", false},
        {"a third digit is ignored", {"num1", "num2", "num3"}, "12", true},
        {"zero is a digit", {"num0", "num7"}, "07", true},
        {"cancel clears and hides itself", {"num4", "btnCancel"}, "", false},
        {"the next digit shows cancel again", {"num4", "num5", "btnCancel", "num9"}, "9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPPlayerSurvey* survey = open(kp::kKPSurveyAgePink);
        ASSERT_NE(survey, nullptr);
        for (const char* key : c.keys) press(survey, key);
        EXPECT_EQ(display(survey), c.shown);
        EXPECT_EQ(cancelShown(survey), c.cancelVisible);
        // Taken away directly instead of being closed, so each case starts with an empty display
        // and the owner is not called.
        survey->removeFromParentAndCleanup(true);
    }
    // No case presses OK, so typing and clearing alone must send nothing.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(owner->calls, 0);
}

TEST_F(KPPlayerSurveyTest, OkNeedsAnAgeAboveZero) {
    KPPlayerSurvey* survey = open(kp::kKPSurveyAgeGreen);
    ASSERT_NE(survey, nullptr);
    // Pressed once with an empty display and once after "0": both are refused with the same
    // message, and the survey stays open.
    press(survey, "btnOK");
    press(survey, "num0");
    press(survey, "btnOK");
    EXPECT_EQ(argumentsOf(7), (std::vector<std::string>{"Please enter your Age.", "Please enter your Age."}));
    EXPECT_TRUE(survey->getDialog()->isShowing());
    EXPECT_FALSE(stored(KPPlayerSurvey::kAgeKey));
    EXPECT_EQ(owner->calls, 0);

    // The refused "0" is still on the display, so this makes "08". Its value is above zero, and
    // the event carries the text as typed.
    press(survey, "num8");
    press(survey, "btnOK");
    EXPECT_EQ(argumentsOf(43), (std::vector<std::string>{"age,08"}));
    EXPECT_TRUE(stored(KPPlayerSurvey::kAgeKey));
    EXPECT_FALSE(survey->getDialog()->isShowing());
    // The callback runs when the survey closes and does not wait for the panel to be removed.
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(effectCount("sound/close.mp3"), 1);

    // The shrinking panel still takes taps: they change nothing.
    press(survey, "btnOK");
    EXPECT_EQ(argumentsOf(43).size(), 1u);
    EXPECT_EQ(owner->calls, 1);
    stepSeconds(0.9);
    EXPECT_EQ(surveysOnOwner(), 1);
    stepSeconds(0.2);
    EXPECT_EQ(surveysOnOwner(), 0) << "removed 1 s after closing";
}

TEST_F(KPPlayerSurveyTest, EachQuestionIsAskedOncePerInstallation) {
    KPPlayerSurvey* gender = open(kp::kKPSurveyGender);
    ASSERT_NE(gender, nullptr);
    press(gender, "btnBoy");
    EXPECT_EQ(argumentsOf(43), (std::vector<std::string>{"gender,boy"}));
    EXPECT_TRUE(stored(KPPlayerSurvey::kGenderKey));
    EXPECT_EQ(owner->calls, 1);
    // Past the removal after 1 s, so the counts of surveys below see only new ones.
    stepSeconds(1.1);

    // Answered: the callback at once, nothing shown.
    KPPlayerSurvey::showGenderDialog(owner, 5, callfunc_selector(OwnerNode::closed));
    EXPECT_EQ(owner->calls, 2);
    EXPECT_EQ(surveysOnOwner(), 0);

    // The age is still asked; answering the pink panel also answers the green one.
    KPPlayerSurvey::showAgeDialogPink(owner, 5, callfunc_selector(OwnerNode::closed));
    // The fatal check also protects the call to back() below, which needs at least one child.
    ASSERT_EQ(surveysOnOwner(), 1);
    EXPECT_EQ(owner->calls, 2);
    stepSeconds(0.5);
    // The survey is not returned by this way of showing it, so it is fetched as the owner's newest
    // child.
    auto* pink = dynamic_cast<KPPlayerSurvey*>(owner->getChildren().back());
    ASSERT_NE(pink, nullptr);
    EXPECT_EQ(pink->getType(), kp::kKPSurveyAgePink);
    press(pink, "num1");
    press(pink, "num1");
    press(pink, "btnOK");
    EXPECT_EQ(owner->calls, 3);
    stepSeconds(1.1);
    KPPlayerSurvey::showAgeDialogGreen(owner, 5, callfunc_selector(OwnerNode::closed));
    // The green design was never shown, yet it calls back at once because the pink one has stored
    // the shared age flag.
    EXPECT_EQ(owner->calls, 4);
    EXPECT_EQ(surveysOnOwner(), 0);
    EXPECT_EQ(argumentsOf(43), (std::vector<std::string>{"gender,boy", "age,11"}));
}

TEST_F(KPPlayerSurveyTest, AnUnknownTypeOrAMissingLayoutShowsNothing) {
    // The value 7 matches no survey type. Unlike a question already answered, this gives null and
    // does not call the owner.
    EXPECT_EQ(KPPlayerSurvey::showDialog(static_cast<kp::KPSurveyType>(7), owner, 5,
                                         callfunc_selector(OwnerNode::closed)),
              nullptr);
    stage::FileUtils::getInstance()->setSearchPaths({root_.string()});  // no layouts there
    EXPECT_EQ(KPPlayerSurvey::showDialog(kp::kKPSurveyGender, owner, 5, callfunc_selector(OwnerNode::closed)),
              nullptr);
    EXPECT_EQ(surveysOnOwner(), 0);
    // Covers both failures above: neither the unknown type nor the missing layout runs the
    // callback.
    EXPECT_EQ(owner->calls, 0);
}

}  // namespace
