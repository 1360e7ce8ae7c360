// The parental gate on the real description, through the dispatcher on the
// manual clock: passing after the right count of taps, one tap too many, a
// pause, the close button, a second gate while one shows, the callback run
// exactly once, the events, and seeding the random count only once.
#include <gtest/gtest.h>

#include <functional>

#include "PackPanelsFixture.h"
#include "framework/loading/RVSpritePList.h"
#include "framework/nodes/RVSpriteAni.h"
#include "panels/KPForParent.h"
#include "panels/KPModalDialog.h"

using kp::KPForParent;

using paneltest::OwnerNode;

namespace {

// Runs the parental gate against an owner node that records how often it is called back and with
// which values. A test opens a gate, taps its bird or close button and steps the manual clock to
// either side of each time limit. Reaching the required count starts a 1.5 s wait before the gate
// passes, while an extra tap, a 2 s pause or the close button ends it without a callback. Whether
// a gate shows is static state, so it is reset around every test.
class KPForParentTest : public paneltest::PackPanelsFixture {
protected:
    void SetUp() override {
        PackPanelsFixture::SetUp();
        KPForParent::resetStateForTests();
    }
    void TearDown() override {
        // Reset before the base class takes down the surroundings, so no showing gate is carried
        // over into the next test.
        KPForParent::resetStateForTests();
        PackPanelsFixture::TearDown();
    }

    /// Shows a gate and waits for its pop-in.
    KPForParent* open() {
        // The values 42 and "the link" are handed back to the owner when the gate passes. The
        // result can be null, so callers check it before use.
        KPForParent* gate =
            KPForParent::show(owner, 3, kpforparent_selector(OwnerNode::passed), 42, "the link", 0);
        stepSeconds(0.5);
        return gate;
    }
    void tapBird(KPForParent* gate) { tapNode(gate->getBird()); }
    bool onOwner(KPForParent* gate) const { return gate->getParent() == owner; }
};

TEST_F(KPForParentTest, TheRightCountOfTapsPassesOnceAfterAPause) {
    KPForParent* gate = open();
    ASSERT_NE(gate, nullptr);
    gate->retain();  // to look at it after it leaves
    const int required = gate->getRequiredTaps();
    // The count is a random number from 0 to 2 plus 2, so 2 to 4 are the possible values.
    EXPECT_GE(required, 2);
    EXPECT_LE(required, 4);
    EXPECT_EQ(KPForParent::s_isShowing, 1);
    // The panel's picture has to show the count that is really asked for: 3 needs
    // "forParent/003.png".
    EXPECT_EQ(dynamic_cast<RVSprite*>(gate->getPanel()->getSubNodeByKey("num"))->getSpriteFileName(),
              "forParent/00" + std::to_string(required) + ".png");
    EXPECT_EQ(gate->getPanel()->getSubNodeByIndex(KPForParent::kBirdTag), gate->getBird());

    for (int i = 0; i < required; ++i) {
        // One second between taps stays below the 2 s pause that would close the gate.
        if (i > 0) stepSeconds(1.0);
        tapBird(gate);
    }
    EXPECT_EQ(effectCount("sound/forParentBird.mp3"), required);
    // Together with the next 0.2 s this brackets the wait: nothing at 1.4 s, passed by 1.6 s.
    stepSeconds(1.4);
    EXPECT_EQ(owner->calls, 0) << "not before 1.5 s of quiet";
    EXPECT_TRUE(onOwner(gate));
    stepSeconds(0.2);
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->value, 42);
    EXPECT_EQ(owner->text, "the link");
    EXPECT_FALSE(onOwner(gate)) << "gone at once";
    EXPECT_EQ(KPForParent::s_isShowing, 0);
    EXPECT_EQ(argumentsOf(43), (std::vector<std::string>{"parentControl,show", "parentControl,passed"}));
    // Long enough for a timer left running to show itself as a second call.
    stepSeconds(3);
    EXPECT_EQ(owner->calls, 1);
    gate->release();
}

TEST_F(KPForParentTest, WrongCountsPausesAndTheCloseButtonCloseWithoutCallingBack) {
    struct Tap {
        double after;  // seconds after the previous one
        bool closeButton;
    };
    struct Case {
        const char* name;
        // A function rather than a fixed list, because the required count is known only once the
        // gate is open.
        std::function<std::vector<Tap>(int required)> taps;
        double removedAfterLast;  // the gate leaves its owner 1 s after it closes
    };
    const Case cases[] = {
        {"one tap too many, within the 1.5 s",
         [](int n) {
             // The required taps come first and then one more after 1.4 s, just before the gate
             // would pass. With a count of 3 that makes four taps.
             std::vector<Tap> taps(static_cast<size_t>(n), Tap{1.0, false});
             taps.push_back({1.4, false});
             return taps;
         },
         1.0},
        {"two taps 2.5 s apart: closed 2 s after the first, the late tap changes nothing",
         [](int) {
             // The gate closes at 2.0 s and leaves at 3.0 s, while the last tap comes at 2.5 s.
             // Hence 0.5 s in this case, where the other two have 1.0.
             return std::vector<Tap>{{0, false}, {2.5, false}};
         },
         0.5},
        {"the close button",
         [](int) {
             return std::vector<Tap>{{0, false}, {0.5, true}};
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPForParent* gate = open();
        ASSERT_NE(gate, nullptr);
        gate->retain();  // to look at it after it leaves
        for (const Tap& t : c.taps(gate->getRequiredTaps())) {
            stepSeconds(t.after);
            tapNode(t.closeButton ? gate->getPanel()->getSubNodeByIndex(KPForParent::kCloseButtonTag)
                                  : gate->getBird());
        }
        // The gate stops counting as showing as soon as it closes, though it stays on its owner
        // for another second.
        EXPECT_EQ(KPForParent::s_isShowing, 0);
        EXPECT_FALSE(gate->getDialog()->isShowing());
        EXPECT_EQ(effectCount("sound/close.mp3"), 1);
        // Checks 0.1 s to either side of the removal: for 1.0 that is at 0.9 and 1.1 s.
        stepSeconds(c.removedAfterLast - 0.1);
        EXPECT_TRUE(onOwner(gate));
        stepSeconds(0.2);
        EXPECT_FALSE(onOwner(gate));
        stepSeconds(3);
        EXPECT_EQ(owner->calls, 0);
        EXPECT_EQ(argumentsOf(43), (std::vector<std::string>{"parentControl,show"}));
        gate->release();
        // Events and sounds pile up over the cases, and the exact checks above would fail in the
        // next one.
        sent.clear();
        audio.clearCalls();
    }
}

TEST_F(KPForParentTest, APauseClosesTwoSecondsAfterTheLastTap) {
    KPForParent* gate = open();
    ASSERT_NE(gate, nullptr);
    tapBird(gate);
    // The limit of 2 s lies between this check at 1.95 s and the next at 2.05 s.
    stepSeconds(1.95);
    EXPECT_EQ(KPForParent::s_isShowing, 1);
    stepSeconds(0.1);
    EXPECT_EQ(KPForParent::s_isShowing, 0);
    EXPECT_FALSE(gate->getDialog()->isShowing());
}

TEST_F(KPForParentTest, ClosingCancelsAPassThatIsStillWaiting) {
    KPForParent* gate = open();
    ASSERT_NE(gate, nullptr);
    for (int i = 0; i < gate->getRequiredTaps(); ++i) tapBird(gate);
    // About half of the 1.5 s wait, so the pass is pending when the close button is tapped.
    stepSeconds(0.7);
    tapNode(gate->getPanel()->getSubNodeByIndex(KPForParent::kCloseButtonTag));
    stepSeconds(3);
    EXPECT_EQ(owner->calls, 0) << "a grown-up who closes the gate has not passed it";
}

TEST_F(KPForParentTest, TapsOnThePanelReachNothingUnderneath) {
    KPForParent* gate = open();
    ASSERT_NE(gate, nullptr);
    // Something of the running scene under the panel, asked early (a toolbar's priority).
    for (stage::Node* spot :
         {static_cast<stage::Node*>(gate->getBird()), static_cast<stage::Node*>(gate->getPanel())}) {
        RVSprite* below = RVSprite::create("forParent/btnClose.png");
        ASSERT_NE(below, nullptr);
        below->setPosition(centreOf(spot));
        below->setOnClick(&recorder, rvtouch_selector(rvtest::Recorder::click));
        below->setTouchPriority(-1010);
        scene->addChild(below);
    }
    stepFrames(1);
    tapBird(gate);
    tapNode(gate->getPanel());
    // Only the tap on the bird counts; the one on the panel is swallowed without being counted.
    EXPECT_EQ(gate->getTapCount(), 1);
    EXPECT_EQ(recorder.count("click"), 0);
}

TEST_F(KPForParentTest, ASecondGateWhileOneShowsIsIgnored) {
    KPForParent* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KPForParent::show(owner, 3, kpforparent_selector(OwnerNode::passed), 1, nullptr, 0), nullptr);
    EXPECT_EQ(owner->getChildrenCount(), 1u);
    EXPECT_EQ(argumentsOf(43), (std::vector<std::string>{"parentControl,show"}));

    // Once the first is closed, the next one is a new gate.
    tapNode(first->getPanel()->getSubNodeByIndex(KPForParent::kCloseButtonTag));
    // Asked for before the first gate's one second to removal is over. Both objects are therefore
    // alive, and different pointers really mean different gates.
    KPForParent* second = KPForParent::show(owner, 3, kpforparent_selector(OwnerNode::passed), 1, nullptr, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

TEST_F(KPForParentTest, OnlyTheFirstGateOfTheProcessSeedsTheCount) {
    constexpr int64_t kSomeTime = 1767225600LL * 1000000LL + 123456789;
    clock_.setMicros(kSomeTime);
    RVUtils::randomize();
    std::vector<int> expected;
    // Draws the expected counts with the same seed time and the same range as the gates: 0 to 2,
    // plus 2.
    for (int i = 0; i < 6; ++i) expected.push_back(RVUtils::randomInt(3) + 2);

    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        clock_.setMicros(kSomeTime);  // a reseed would start the same sequence again
        KPForParent* gate =
            KPForParent::show(owner, 3, kpforparent_selector(OwnerNode::passed), 0, nullptr, 0);
        ASSERT_NE(gate, nullptr);
        counts.push_back(gate->getRequiredTaps());
        // Frees the way for the next gate, since show returns null while one is showing.
        gate->closeMe();
    }
    // Had every gate seeded again at the same clock time, all six counts would equal the first.
    EXPECT_EQ(counts, expected);
}

TEST_F(KPForParentTest, NoDescriptionShowsNoGate) {
    // Only the test's own root is searched now, so the gate's description cannot be found.
    stage::FileUtils::getInstance()->setSearchPaths({root_.string()});
    EXPECT_EQ(KPForParent::show(owner, 3, kpforparent_selector(OwnerNode::passed), 0, nullptr, 0), nullptr);
    EXPECT_NE(KPForParent::s_isShowing, 1);
    EXPECT_EQ(owner->getChildrenCount(), 0u);
}

}  // namespace
