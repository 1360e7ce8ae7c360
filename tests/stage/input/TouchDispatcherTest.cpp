/*
 * Checks how TouchDispatcher shares touches out among its handlers. A new touch is offered to
 * targeted handlers one by one in priority order; those that claim it get its later events, and a
 * swallowing claimer hides it from the handlers behind, standard ones included. Standard handlers
 * then receive what is left of the batch in one call. Recorder writes its callbacks into a journal
 * that is compared as a whole, so a missing, extra or misplaced call fails. The last tests add
 * pixel-to-point conversion and the registration of touch-enabled layers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/core/Director.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"
#include "stage/input/Touch.h"
#include "stage/input/TouchDelegate.h"
#include "stage/input/TouchDispatcher.h"
#include "support/DirectorFixture.h"
#include "support/Matchers.h"

namespace stage {
namespace {

using test::PointNear;
using Journal = std::vector<std::string>;

std::string ids(const std::vector<Touch*>& touches) {
    std::string text;
    for (Touch* touch : touches) text += "#" + std::to_string(touch->getId());
    return text;
}

// Writes every callback into a journal as "name.callback#id".
class Recorder : public TouchDelegate {
public:
    Recorder(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}

    // The entry is written before the decision, so a refused offer shows up too. claims is read
    // only after the onBegan hook has run, and claimsOnly is asked only while claims is true.
    bool onTouchBegan(Touch* touch) override {
        note("began", touch);
        if (onBegan) onBegan(touch);
        return claims && (!claimsOnly || claimsOnly(touch));
    }
    void onTouchMoved(Touch* touch) override { note("moved", touch); }
    void onTouchEnded(Touch* touch) override { note("ended", touch); }
    void onTouchCancelled(Touch* touch) override { note("cancelled", touch); }
    void onTouchesBegan(const std::vector<Touch*>& touches) override {
        journal_->push_back(name_ + ".all-began" + ids(touches));
    }
    void onTouchesMoved(const std::vector<Touch*>& touches) override {
        journal_->push_back(name_ + ".all-moved" + ids(touches));
    }
    void onTouchesEnded(const std::vector<Touch*>& touches) override {
        journal_->push_back(name_ + ".all-ended" + ids(touches));
    }
    void onTouchesCancelled(const std::vector<Touch*>& touches) override {
        journal_->push_back(name_ + ".all-cancelled" + ids(touches));
    }

    bool claims = true;
    std::function<bool(Touch*)> claimsOnly;
    std::function<void(Touch*)> onBegan;

private:
    void note(const char* what, Touch* touch) {
        journal_->push_back(name_ + "." + what + "#" + std::to_string(touch->getId()));
    }
    std::string name_;
    Journal* journal_;
};

class TouchDispatcherTest : public test::DirectorFixture {
protected:
    TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    void touch(TouchPhase phase, int id, Point at = Point(100, 100)) {
        dispatcher()->injectTouch(phase, id, at);
    }
    // The swap empties the journal, so each comparison covers just the callbacks since the last
    // call.
    Journal takeJournal() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }
    Journal journal;
};

// Lower numbers come first and ties go by registration: refuses (-10), a (0), swallower (0). The
// swallower's claim ends the walk there, so behind (5) and the standard handler hear nothing.
// refuses was offered the touch but declined it, so it gets no moves either.
TEST_F(TouchDispatcherTest, NewTouchGoesByPriorityUntilASwallowingClaimer) {
    Recorder a("a", &journal), refuses("refuses", &journal), swallower("swallower", &journal),
        behind("behind", &journal), all("all", &journal);
    refuses.claims = false;
    dispatcher()->addTargetedDelegate(&a, 0, false);
    dispatcher()->addTargetedDelegate(&refuses, -10, false);
    dispatcher()->addTargetedDelegate(&swallower, 0, true);  // same priority as a, registered later
    dispatcher()->addTargetedDelegate(&behind, 5, false);
    dispatcher()->addStandardDelegate(&all, 0);

    touch(TouchPhase::kBegan, 1);
    EXPECT_EQ(takeJournal(), (Journal{"refuses.began#1", "a.began#1", "swallower.began#1"}));
    touch(TouchPhase::kMoved, 1);
    EXPECT_EQ(takeJournal(), (Journal{"a.moved#1", "swallower.moved#1"}));  // only claimers
    touch(TouchPhase::kEnded, 1);
    EXPECT_EQ(takeJournal(), (Journal{"a.ended#1", "swallower.ended#1"}));
    touch(TouchPhase::kMoved, 1);  // no longer down
    EXPECT_TRUE(takeJournal().empty());
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// Touch 1 at x 50 is swallowed by left. Touch 2 at 300 is claimed by nobody. Touch 3 at 600 is
// claimed by sharing, which doesn't swallow, so it goes to the standard handlers as well.
TEST_F(TouchDispatcherTest, StandardHandlersGetWhatNoSwallowerHolds) {
    Recorder left("left", &journal), sharing("sharing", &journal), all("all", &journal),
        allLater("allLater", &journal);
    left.claimsOnly = [](Touch* t) { return t->getLocation().x < 100; };
    sharing.claimsOnly = [](Touch* t) { return t->getLocation().x >= 500; };
    dispatcher()->addTargetedDelegate(&left, 0, true);
    dispatcher()->addTargetedDelegate(&sharing, 1, false);  // claims without swallowing
    dispatcher()->addStandardDelegate(&allLater, 3);
    dispatcher()->addStandardDelegate(&all, -3);

    // The whole batch goes through the targeted handlers before a standard handler gets its single
    // call with touches 2 and 3. all comes before allLater by priority, -3 against 3, although it
    // was registered second.
    dispatcher()->injectTouches(TouchPhase::kBegan,
                                {{1, Point(50, 10)}, {2, Point(300, 10)}, {3, Point(600, 10)}});
    EXPECT_EQ(takeJournal(), (Journal{"left.began#1", "left.began#2", "sharing.began#2", "left.began#3",
                                      "sharing.began#3", "all.all-began#2#3", "allLater.all-began#2#3"}));
    dispatcher()->injectTouches(TouchPhase::kMoved, {{1, Point(60, 10)}, {3, Point(610, 10)}});
    EXPECT_EQ(takeJournal(),
              (Journal{"left.moved#1", "sharing.moved#3", "all.all-moved#3", "allLater.all-moved#3"}));
    dispatcher()->injectTouches(TouchPhase::kCancelled, {{1, Point(60, 10)}, {2, Point(300, 10)}});
    EXPECT_EQ(takeJournal(),
              (Journal{"left.cancelled#1", "all.all-cancelled#2", "allLater.all-cancelled#2"}));
}

// A claim belongs to the handler and not to its place in the list, so b still hears the end of
// touch 1 after moving from 10 to -5, now ahead of a.
TEST_F(TouchDispatcherTest, PriorityChangeReordersAndKeepsClaims) {
    Recorder a("a", &journal), b("b", &journal), c("c", &journal);
    dispatcher()->addTargetedDelegate(&a, 0, false);
    dispatcher()->addTargetedDelegate(&b, 10, false);
    dispatcher()->addTargetedDelegate(&c, 0, false);
    touch(TouchPhase::kBegan, 1);
    takeJournal();

    dispatcher()->setPriority(-5, &b);
    EXPECT_EQ(dispatcher()->getPriority(&b), -5);
    touch(TouchPhase::kEnded, 1);  // claims made before the change still hold
    EXPECT_EQ(takeJournal(), (Journal{"b.ended#1", "a.ended#1", "c.ended#1"}));

    // Moving to an equal priority keeps the place given by registration.
    dispatcher()->setPriority(0, &b);
    touch(TouchPhase::kBegan, 2);
    EXPECT_EQ(takeJournal(), (Journal{"a.began#2", "b.began#2", "c.began#2"}));
}

TEST_F(TouchDispatcherTest, ChangesDuringADispatchApplyAfterIt) {
    Recorder first("first", &journal), removed("removed", &journal), raised("raised", &journal),
        added("added", &journal), quitter("quitter", &journal), all("all", &journal);
    dispatcher()->addTargetedDelegate(&first, 0, false);
    dispatcher()->addTargetedDelegate(&quitter, 1, false);
    dispatcher()->addTargetedDelegate(&removed, 2, false);
    dispatcher()->addTargetedDelegate(&raised, 3, false);
    dispatcher()->addStandardDelegate(&all, 0);
    // These changes happen while touch 1 is on offer. Removals count at once, so removed and all
    // hear nothing. The addition and the new priority wait until the batch is over: added misses
    // both touches, and raised keeps its place behind first for both.
    first.onBegan = [&](Touch*) {
        dispatcher()->removeDelegate(&removed);
        dispatcher()->removeDelegate(&all);
        dispatcher()->addTargetedDelegate(&added, -100, false);
        dispatcher()->setPriority(-50, &raised);
        // hasDelegate already answers for the pending state, not for the list being walked.
        EXPECT_TRUE(dispatcher()->hasDelegate(&added));
        EXPECT_FALSE(dispatcher()->hasDelegate(&removed));
        first.onBegan = nullptr;
    };
    // A handler that removes itself while claiming holds nothing.
    quitter.onBegan = [&](Touch*) { dispatcher()->removeDelegate(&quitter); };

    dispatcher()->injectTouches(TouchPhase::kBegan, {{1, Point(1, 1)}, {2, Point(2, 2)}});
    EXPECT_EQ(takeJournal(), (Journal{"first.began#1", "quitter.began#1", "raised.began#1", "first.began#2",
                                      "raised.began#2"}));
    touch(TouchPhase::kBegan, 3);
    EXPECT_EQ(takeJournal(), (Journal{"added.began#3", "raised.began#3", "first.began#3"}));
    // added was registered after touch 1 had begun, so it hears the end of touch 3 only, where it
    // leads with -100.
    dispatcher()->injectTouches(TouchPhase::kEnded, {{1, Point(1, 1)}, {3, Point(3, 3)}});
    // Claimers hear of the end in the order of their current priorities.
    EXPECT_EQ(takeJournal(), (Journal{"raised.ended#1", "first.ended#1", "added.ended#3", "raised.ended#3",
                                      "first.ended#3"}));
}

// Removing one claimer leaves the touch alive for the others, so b hears the rest of touch 1.
TEST_F(TouchDispatcherTest, ClaimerRemovedMidTouchHearsNoMore) {
    Recorder a("a", &journal), b("b", &journal);
    dispatcher()->addTargetedDelegate(&a, 0, false);
    dispatcher()->addTargetedDelegate(&b, 1, false);
    touch(TouchPhase::kBegan, 1);
    takeJournal();
    dispatcher()->removeDelegate(&a);
    touch(TouchPhase::kMoved, 1);
    touch(TouchPhase::kEnded, 1);
    EXPECT_EQ(takeJournal(), (Journal{"b.moved#1", "b.ended#1"}));
    // Registered again, it starts without the old claim.
    dispatcher()->addTargetedDelegate(&a, 0, false);
    touch(TouchPhase::kBegan, 2);
    dispatcher()->removeDelegate(&b);
    touch(TouchPhase::kEnded, 2);
    EXPECT_EQ(takeJournal(), (Journal{"a.began#2", "b.began#2", "a.ended#2"}));
}

// The two roles are separate registrations, so one delegate may hold both: single offers come
// first, then the batch call. One removeDelegate ends both, and touches still down go silent.
TEST_F(TouchDispatcherTest, OneDelegateTakesSingleTouchesAndAllTouches) {
    Recorder pinchable("p", &journal);
    dispatcher()->addTargetedDelegate(&pinchable, -1, false);
    dispatcher()->addStandardDelegate(&pinchable, -1);
    dispatcher()->addStandardDelegate(&pinchable, 9);  // ignored: already a standard handler
    dispatcher()->injectTouches(TouchPhase::kBegan, {{1, Point(1, 1)}, {2, Point(2, 2)}});
    EXPECT_EQ(takeJournal(), (Journal{"p.began#1", "p.began#2", "p.all-began#1#2"}));
    dispatcher()->removeDelegate(&pinchable);
    EXPECT_FALSE(dispatcher()->hasDelegate(&pinchable));
    dispatcher()->injectTouches(TouchPhase::kEnded, {{1, Point(1, 1)}, {2, Point(2, 2)}});
    EXPECT_TRUE(takeJournal().empty());
}

// A touch whose end got lost would otherwise keep its claim. The claimer is told of the cancel
// before the new begin, and the count stays at 1 because the new touch replaces the old one.
TEST_F(TouchDispatcherTest, SecondBeginOfAnIdCancelsTheFirst) {
    Recorder a("a", &journal);
    dispatcher()->addTargetedDelegate(&a, 0, true);
    touch(TouchPhase::kBegan, 4);
    touch(TouchPhase::kBegan, 4);
    EXPECT_EQ(takeJournal(), (Journal{"a.began#4", "a.cancelled#4", "a.began#4"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
}

// The switch is judged when a touch begins. Touch 1 began while it was on, so its end gets through
// while it is off; touch 2 began while it was off and stays silent even after it is on again. The
// final count of 1 is touch 3.
TEST_F(TouchDispatcherTest, SwitchedOffOffersNothingNewButFinishesEarlierTouches) {
    Recorder a("a", &journal), all("all", &journal);
    dispatcher()->addTargetedDelegate(&a, 0, false);
    dispatcher()->addStandardDelegate(&all, 0);
    touch(TouchPhase::kBegan, 1);
    takeJournal();
    dispatcher()->setDispatchEvents(false);
    touch(TouchPhase::kBegan, 2);
    touch(TouchPhase::kEnded, 1);
    dispatcher()->setDispatchEvents(true);
    touch(TouchPhase::kMoved, 2);  // began while off: stays unheard
    touch(TouchPhase::kEnded, 2);
    EXPECT_EQ(takeJournal(), (Journal{"a.ended#1", "all.all-ended#1"}));
    touch(TouchPhase::kBegan, 3);
    EXPECT_EQ(takeJournal(), (Journal{"a.began#3", "all.all-began#3"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
}

class TallScreenTouchTest : public test::DirectorFixture {
protected:
    TallScreenTouchTest() : DirectorFixture(Size(1080, 1920)) {}
};

// Pixels have y going down from the top, points have y going up. At scale 1.875 the 1920 pixel
// height is 1024 points, so y 960 gives (1920 - 960) / 1.875 = 512 and y 0 gives 1024. In x the
// frame's middle, 540, maps to 384, and 187.5 more pixels add 100 points.
TEST_F(TallScreenTouchTest, PixelEventsArriveInPointsWithTheirHistory) {
    Journal journal;
    Recorder recorder("r", &journal);
    Touch* seen = nullptr;
    // The test reads the Touch after the callback has returned, so it takes a reference, which the
    // release at the end gives back.
    recorder.onBegan = [&](Touch* t) {
        seen = t;
        t->retain();
    };
    TouchDispatcher* dispatcher = director()->getTouchDispatcher();
    dispatcher->addTargetedDelegate(&recorder, 0, true);

    const int id = 7;
    float x = 540, y = 960;
    dispatcher->handleTouchesBegan(1, &id, &x, &y);
    ASSERT_NE(seen, nullptr);
    x += 187.5f;  // 100 points at scale 1.875
    y = 0;        // the top edge of the frame
    dispatcher->handleTouchesMoved(1, &id, &x, &y);
    // One object carries the touch from event to event, so the pointer kept at the begin shows the
    // move as well. After a single move the previous location is still the start.
    EXPECT_THAT(seen->getStartLocation(), PointNear(Point(384, 512), 1e-3f));
    EXPECT_THAT(seen->getPreviousLocation(), PointNear(Point(384, 512), 1e-3f));
    EXPECT_THAT(seen->getLocation(), PointNear(Point(484, 1024), 1e-3f));
    EXPECT_THAT(seen->getLocationInView(), PointNear(Point(727.5f, 0), 1e-3f));
    EXPECT_THAT(seen->getStartLocationInView(), PointNear(Point(540, 960), 1e-3f));

    Node* node = Node::create();
    node->setPosition(400, 1000);
    node->setScale(2);
    // The node has no parent, so only its own position and scale count: (484 - 400) / 2 = 42 and
    // (1024 - 1000) / 2 = 12.
    EXPECT_THAT(node->convertTouchToNodeSpace(seen), PointNear(Point(42, 12), 1e-3f));
    dispatcher->handleTouchesEnded(1, &id, &x, &y);
    EXPECT_EQ(journal, (Journal{"r.began#7", "r.moved#7", "r.ended#7"}));
    seen->release();
}

// A layer that reports the touches it receives.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(Journal* journal, bool targeted) {
        auto* layer = new TouchLayer();
        layer->init();
        layer->journal_ = journal;
        layer->targeted_ = targeted;
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override {
        if (targeted_) {
            Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -7, true);
        } else {
            Layer::registerWithTouchDispatcher();
        }
    }
    bool onTouchBegan(Touch* touch) override {
        journal_->push_back("layer.began#" + std::to_string(touch->getId()));
        return true;
    }
    void onTouchesBegan(const std::vector<Touch*>& touches) override {
        journal_->push_back("layer.all-began" + ids(touches));
    }

private:
    Journal* journal_ = nullptr;
    bool targeted_ = false;
};

// Being touch-enabled and being on stage are both needed, and losing either one unregisters the
// layer at once. The layer doesn't record ends, so a tap leaves one journal entry.
TEST_F(TouchDispatcherTest, TouchEnabledLayerIsRegisteredWhileOnStage) {
    Scene* scene = runEmptyScene();
    for (bool targeted : {false, true}) {
        SCOPED_TRACE(targeted ? "targeted" : "standard");
        TouchLayer* layer = TouchLayer::create(&journal, targeted);
        layer->setTouchEnabled(true);
        EXPECT_FALSE(dispatcher()->hasDelegate(layer));  // not on stage yet
        scene->addChild(layer);
        EXPECT_TRUE(dispatcher()->hasDelegate(layer));
        EXPECT_EQ(dispatcher()->getPriority(layer), targeted ? -7 : 0);
        touch(TouchPhase::kBegan, 1);
        touch(TouchPhase::kEnded, 1);
        EXPECT_EQ(takeJournal(), (Journal{targeted ? "layer.began#1" : "layer.all-began#1"}));

        layer->setTouchEnabled(false);
        EXPECT_FALSE(dispatcher()->hasDelegate(layer));
        layer->setTouchEnabled(true);
        // The scene's reference goes with removeFromParent, so this one keeps the layer alive
        // until it is added again.
        layer->retain();
        layer->removeFromParent();
        EXPECT_FALSE(dispatcher()->hasDelegate(layer));
        scene->addChild(layer);
        layer->release();
        EXPECT_TRUE(dispatcher()->hasDelegate(layer));
        scene->removeChild(layer);
    }
}

}  // namespace
}  // namespace stage
