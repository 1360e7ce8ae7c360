// Odd host answers against the home scene: the version the contact mail asks
// for may come back empty, huge, as invalid UTF-8 or with a zero byte inside;
// late answers (for dialogs nobody waits on, after the scene has gone) and
// interruptions with odd values must change nothing and crash nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WelcomeFixture.h"
#include "app/GameSettings.h"
#include "framework/nodes/RVSprite.h"
#include "panels/KPModalDialog.h"
#include "panels/KPToolbar.h"

namespace welcometest {
namespace {

class WelcomeHostAnswersTest : public WelcomeFixture {
protected:
    /// Opens the information dialog and presses its contact button (through
    /// the dialog's click handler: what reaches the host is the subject here).
    void pressContact() {
        if (!welcome->getInfoDialog()->isShowing()) {
            tapNode(welcome->getBottomBar()->getItemByTag(Welcome::kInfoTag));
            stepSeconds(0.6);
        }
        auto* panel = dynamic_cast<stage::Node*>(welcome->getInfoDialog()->getContent());
        ASSERT_NE(panel, nullptr);
        stage::Node* contact = nullptr;
        for (stage::Node* child : panel->getChildren()) {
            if (child->getTag() == Welcome::kInfoContactUsTag && dynamic_cast<RVSprite*>(child))
                contact = child;
        }
        ASSERT_NE(contact, nullptr);
        welcome->onInfoDialogClick(contact, nullptr);
        stepFrames(2);
    }

    static std::vector<std::string> oddValues() {
        return {"", std::string(1 << 20, 'x'), "\xff\xfe\xc3(", std::string("2.4\0.1", 6), "\xed\xa0\x80"};
    }
};

TEST_F(WelcomeHostAnswersTest, TheContactMailTakesAnyVersionAnswerUpToItsFirstZeroByte) {
    const std::string prefix =
        std::string(GameSettings::FeedbackAddress) + "|Feedback about Varnelle!(Android) V";
    for (const std::string& version : oddValues()) {
        SCOPED_TRACE(version.size());
        transport.setAskHandler(
            [&version](int action, const std::string&) { return action == 18 ? version : std::string(); });
        sent.clear();
        pressContact();
        ASSERT_EQ(argumentsOf(2).size(), 1u);
        EXPECT_EQ(argumentsOf(2)[0], prefix + std::string(version.c_str()));
        EXPECT_TRUE(welcome->getInfoDialog()->isShowing());
    }
    EXPECT_EQ(director()->getRunningScene(), homeScene);
}

TEST_F(WelcomeHostAnswersTest, LateAndUnexpectedAnswersChangeNothingBeforeOrAfterTheSceneHasGone) {
    tapNode(welcome->getBottomBar()->getItemByTag(Welcome::kInfoTag));
    stepSeconds(0.6);
    const int tags[] = {-1, 0, 3, 15, 2147483647};
    const int actions[] = {3, 7, 54, 55, 56, 9999};
    auto answerEverything = [&] {
        for (const std::string& value : oddValues()) {
            for (int tag : tags) {
                for (int action : actions) transport.answer(tag, value, action);
            }
        }
        stepFrames(3);
    };
    answerEverything();
    EXPECT_EQ(director()->getRunningScene(), homeScene);
    EXPECT_TRUE(welcome->getInfoDialog()->isShowing());
    EXPECT_TRUE(welcome->isRunning());

    // The scene goes; answers keep coming for what it once asked.
    director()->replaceScene(stage::Scene::create());
    stepFrames(2);
    homeScene = nullptr;
    welcome = nullptr;
    answerEverything();
    // The "never" case: nothing more arrives, frames go on.
    stepSeconds(2);
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

}  // namespace
}  // namespace welcometest
