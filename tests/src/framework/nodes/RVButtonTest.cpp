// The button's click feedback (sound, bounce, the click dropped during a
// bounce) through the real touch dispatcher on the manual clock, and its title.
#include <gtest/gtest.h>

#include "RVNodeFixture.h"
#include "framework/nodes/RVButton.h"
#include "framework/utils/RVUtils.h"
#include "stage/text/LabelTTF.h"

namespace {

class RVButtonTest : public rvtest::RVNodeFixture {
protected:
    // The sound must be registered under the name the buttons ask for, or a click could not be
    // matched to its path. Using up the frame without a delta here makes every later 6 frames
    // exactly 0.1 s.
    void SetUp() override {
        RVNodeFixture::SetUp();
        RVUtils::addEffect("button", "sound/button.mp3");
        stepFrames(1);  // the first frame after a start has no delta
    }

    /// A clickable button of "a.png" (40 x 20) at (100, 100) on the scene.
    RVButton* addButton() {
        RVButton* button = RVButton::create("a.png");
        button->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
        button->setPosition(stage::Point(100, 100));
        scene->addChild(button);
        return button;
    }

    // Counts just the calls that start an effect, so other audio calls do not disturb the totals.
    int effectsPlayed() const {
        int n = 0;
        for (const auto& call : audio.calls()) n += call.name == "playEffect" ? 1 : 0;
        return n;
    }
};

TEST_F(RVButtonTest, DefaultButtonClicksWithoutSoundOrBounce) {
    RVButton* button = addButton();
    tap(1, stage::Point(100, 100));
    EXPECT_EQ(recorder.count("click"), 1);
    EXPECT_EQ(effectsPlayed(), 0);
    EXPECT_EQ(button->getActionByTag(RVButton::kBounceActionTag), nullptr);
}

// The bounce has six steps of 0.1 s, and the loop looks at the end of each one, where the scale is
// at that step's target. The peaks shrink from 1.2 to 1.15 to 1.1, with a return to 1.0 after
// each. The action's tag is what shows whether a bounce is still running.
TEST_F(RVButtonTest, BounceScalesThroughItsSixStepsAndDropsClicksUntilItEnds) {
    RVButton::setClickEffectDefault(kClickEffectSoundAndScale);
    RVButton* button = addButton();
    tap(1, stage::Point(100, 100));
    EXPECT_EQ(recorder.count("click"), 1);
    ASSERT_EQ(effectsPlayed(), 1);
    EXPECT_EQ(audio.calls().back().path, "sound/button.mp3");
    EXPECT_FALSE(audio.calls().back().flag);

    const float expected[] = {1.2f, 1.0f, 1.15f, 1.0f, 1.1f, 1.0f};
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        stepFrames(6);  // 0.1 s
        EXPECT_NEAR(button->getScaleX(), expected[step], 1e-3);
        EXPECT_NEAR(button->getScaleY(), expected[step], 1e-3);
        if (step == 2) {
            // A second click within the 0.6 s: no sound, no handler.
            tap(2, stage::Point(100, 100));
            EXPECT_EQ(recorder.count("click"), 1);
            EXPECT_EQ(effectsPlayed(), 1);
        }
    }
    // The loop ends at 0.6 s exactly; one more frame takes the clock past it, so the action has
    // surely finished and clicks count again.
    stepFrames(1);
    EXPECT_EQ(button->getActionByTag(RVButton::kBounceActionTag), nullptr);
    tap(3, stage::Point(100, 100));
    EXPECT_EQ(recorder.count("click"), 2);
    EXPECT_EQ(effectsPlayed(), 2);
}

// A button takes over the effect and the sound name when it is created. The defaults are changed
// between creation and tap, so a button that read them at the click would play nothing and fail
// the first two rows.
TEST_F(RVButtonTest, FeedbackFollowsTheDefaultsAtCreation) {
    struct Case {
        clickEffectType effect;
        const char* sound;
        int played;
        bool bounces;
    };
    const Case cases[] = {
        {kClickEffectSound, "button", 1, false},
        {static_cast<clickEffectType>(7), "button", 1, false},  // any other value: sound only
        {kClickEffectSoundAndScale, nullptr, 0, true},          // no sound name: bounce only
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        RVButton::setClickEffectDefault(c.effect);
        RVButton::setClickButtonSoundName(c.sound);
        RVButton* button = addButton();
        // Later changes of the defaults do not reach a button already made.
        RVButton::setClickEffectDefault(kClickEffectNone);
        RVButton::setClickButtonSoundName("other");
        audio.clearCalls();
        tap(id++, stage::Point(100, 100));
        EXPECT_EQ(effectsPlayed(), c.played);
        // No frame is stepped after the tap, so the bounce has to be started by the click itself
        // to be found here.
        EXPECT_EQ(button->getActionByTag(RVButton::kBounceActionTag) != nullptr, c.bounces);
        button->removeFromParent();
    }
}

// The steps multiply the scale the button had at the click: the first peak is 1.2 x -0.5 = -0.6 on
// x and 0.6 on y, so the mirroring survives. With 6 + 31 = 37 frames the bounce is just over and
// both axes are back where they were.
TEST_F(RVButtonTest, BounceReturnsToTheButtonsOwnScale) {
    RVButton::setClickEffectDefault(kClickEffectSoundAndScale);
    RVButton* button = addButton();
    button->setScaleX(-0.5f);  // a mirrored, smaller button stays so
    button->setScaleY(0.5f);
    tap(1, stage::Point(100, 100));
    stepFrames(6);
    EXPECT_NEAR(button->getScaleX(), -0.6f, 1e-3);
    EXPECT_NEAR(button->getScaleY(), 0.6f, 1e-3);
    stepFrames(31);
    EXPECT_NEAR(button->getScaleX(), -0.5f, 1e-4);
    EXPECT_NEAR(button->getScaleY(), 0.5f, 1e-4);
}

// The label is a child of the button, made on demand and then kept. Its place is the middle of the
// 40 x 20 picture, (20, 10) in the button's own space. Text shows it and a null title hides it
// without removing it, so a pointer to it stays good between titles.
TEST_F(RVButtonTest, TitleIsCreatedHiddenAtTheCentreAndShownByText) {
    RVButton* button = RVButton::create("a.png");
    EXPECT_EQ(button->getTitleControl(), nullptr);
    button->checkLabelControl();
    stage::LabelTTF* label = button->getTitleControl();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), button);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    EXPECT_FLOAT_EQ(label->getPosition().x, 20);
    EXPECT_FLOAT_EQ(label->getPosition().y, 10);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);

    button->setTitle("Play");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "Play");
    button->setTitle(nullptr);
    EXPECT_FALSE(label->isVisible());
    button->setTitle("Again");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(button->getTitleControl(), label);  // made once

    button->setTitleFontSize(32);
    button->setTitleFont("DejaVu Sans");
    EXPECT_FLOAT_EQ(label->getFontSize(), 32);
    EXPECT_EQ(label->getFontName(), "DejaVu Sans");

    // The label keeps its place when the picture changes.
    button->loadSpriteTexture("b.png", false);
    EXPECT_FLOAT_EQ(label->getPosition().x, 20);
    EXPECT_FLOAT_EQ(label->getPosition().y, 10);

    RVButton* empty = RVButton::create();
    ASSERT_NE(empty, nullptr);
    // Setting a colour is enough to create the label. This button has no picture and so no size,
    // which puts the middle at 0.
    empty->setTitleColor(stage::Color3B(255, 0, 0));
    ASSERT_NE(empty->getTitleControl(), nullptr);
    EXPECT_FLOAT_EQ(empty->getTitleControl()->getPosition().x, 0);
    // A picture that cannot be loaded gives no button at all, unlike creation without a picture.
    EXPECT_EQ(RVButton::create("missing.png"), nullptr);
}

}  // namespace
