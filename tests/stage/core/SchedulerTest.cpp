/*
 * These tests drive a Scheduler by hand with chosen time steps and check when its timers and
 * per-frame updates fire. Recorder is the usual target: it counts and logs its callbacks, and its
 * hooks let a test change the scheduler in the middle of a tick. Most cases schedule a selector,
 * tick, and compare fire counts, with exact spans or journal order where those matter. Time moves
 * only through update calls, so the results do not depend on a real clock.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Scheduler.h"

namespace stage {
namespace {

// A target that records its callbacks and can run extra code in them.
class Recorder : public Ref {
public:
    // Without a journal the recorder still counts its ticks; only the log entries are left out.
    explicit Recorder(std::string name = "", std::vector<std::string>* journal = nullptr)
        : name_(std::move(name)), journal_(journal) {}

    void tick(float dt) {
        ++fires;
        spans.push_back(dt);
        if (journal_) journal_->push_back(name_ + ".tick");
        // The hook runs last because it may release this recorder; no member is touched after it
        // returns.
        if (onTick) onTick();
    }
    void other(float) {
        ++otherFires;
        if (journal_) journal_->push_back(name_ + ".other");
    }
    void frame(float) {
        if (journal_) journal_->push_back(name_ + ".update");
        if (onFrame) onFrame();
    }

    int fires = 0;
    int otherFires = 0;
    std::vector<float> spans;
    std::function<void()> onTick;
    std::function<void()> onFrame;

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// A timer is identified by selector and target together, so the tests can use one selector on
// several targets, or two on the same target, without them colliding.
const SEL_SCHEDULE kTick = schedule_selector(Recorder::tick);
const SEL_SCHEDULE kOther = schedule_selector(Recorder::other);
const SEL_SCHEDULE kFrame = schedule_selector(Recorder::frame);

class SchedulerTest : public ::testing::Test {
protected:
    // The pool is shared by the whole process, so it is emptied here before the next test begins.
    void TearDown() override { AutoreleasePool::getInstance()->drain(); }
    void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) scheduler->update(dt);
    }
    RefPtr<Scheduler> scheduler = Scheduler::create();
};

TEST_F(SchedulerTest, FiresRepeatPlusOneTimesAfterTheDelay) {
    struct Case {
        const char* what;
        float interval;
        unsigned int repeat;
        float delay;
        float dt;
        int ticks;
        int expectedFires;
    };
    // A repeat count is the number of fires after the first, so repeat 3 gives four: at 0.5, 1.0,
    // 1.5 and 2.0 s. The last case needs 0.5 s for its five fires and gets them all within one 10
    // s tick. The 1/60 cases fix the exact frame: 119 frames fall short of 2 s, and rounding in
    // the summed steps must not push the fire past frame 120.
    const Case cases[] = {
        {"interval 0, once", 0, 0, 0, 0.1f, 5, 1},
        {"interval 0 fires once per tick", 0, kRepeatForever, 0, 0.1f, 5, 5},
        {"interval 0, repeat 2", 0, 2, 0, 0.1f, 10, 3},
        {"interval 0.5, repeat 3", 0.5f, 3, 0, 0.25f, 20, 4},
        {"interval 1 before it is due", 1, kRepeatForever, 0, 0.25f, 3, 0},
        {"interval 1 when due", 1, kRepeatForever, 0, 0.25f, 4, 1},
        {"delay then interval", 0.5f, kRepeatForever, 1, 0.25f, 10, 4},  // 1.0 1.5 2.0 2.5
        {"delay not yet reached", 0.5f, kRepeatForever, 1, 0.25f, 3, 0},
        {"one shot after 2 s of 1/60 frames, not yet", 0, 0, 2, 1 / 60.0f, 119, 0},
        {"one shot after 2 s of 1/60 frames", 0, 0, 2, 1 / 60.0f, 120, 1},
        {"one shot after 2 s stays one", 0, 0, 2, 1 / 60.0f, 300, 1},
        {"a tick covering many intervals", 0.1f, 4, 0, 10, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scheduler, since a timer left from the previous case would still
        // refer to a target that ended with its loop pass.
        RefPtr<Scheduler> s = Scheduler::create();
        Recorder target;
        s->schedule(kTick, &target, c.interval, c.repeat, c.delay, false);
        for (int i = 0; i < c.ticks; ++i) s->update(c.dt);
        EXPECT_EQ(target.fires, c.expectedFires);
        bool finite = c.repeat != kRepeatForever;
        // A finite timer disappears once it has made all its fires: repeat 2 is gone after three.
        // One that repeats forever, or is not yet due, stays scheduled.
        EXPECT_EQ(s->isScheduled(kTick, &target), !(finite && c.expectedFires == int(c.repeat) + 1));
    }
}

TEST_F(SchedulerTest, LeftoverTimeCarriesAcrossTicks) {
    Recorder target;
    scheduler->schedule(kTick, &target, 0.1f, false);
    std::vector<int> perTick;
    for (int i = 0; i < 4; ++i) {
        int before = target.fires;
        tick(0.25f);
        perTick.push_back(target.fires - before);
    }
    // 0.25 s per tick: 2 fires (0.05 left), 3 (0.3 - 0.3), 2, 3: ten in one second.
    EXPECT_EQ(perTick, (std::vector<int>{2, 3, 2, 3}));
    // The callback receives its interval, not the 0.25 s of the tick that triggered it.
    for (float span : target.spans) EXPECT_FLOAT_EQ(span, 0.1f);
}

TEST_F(SchedulerTest, TimeCountsFromTheFirstTickAfterScheduling) {
    Recorder early;
    Recorder late;
    scheduler->schedule(kTick, &early, 0, false);
    // A timer scheduled inside a callback does not fire in the same tick.
    early.onTick = [&] {
        // early fires on each tick, so without this check the second tick would schedule late
        // again and start it over.
        if (!scheduler->isScheduled(kTick, &late)) scheduler->schedule(kTick, &late, 0, false);
    };
    tick(0.1f);
    EXPECT_EQ(early.fires, 1);
    EXPECT_EQ(late.fires, 0);
    tick(0.1f);
    EXPECT_EQ(late.fires, 1);
}

TEST_F(SchedulerTest, CallbackCanUnscheduleItselfAndOthers) {
    Recorder self;
    Recorder victim;
    scheduler->schedule(kTick, &self, 0.1f, false);
    scheduler->schedule(kTick, &victim, 0.1f, false);
    scheduler->schedule(kOther, &self, 0.1f, false);
    // self was scheduled first and fires first, so victim loses its timer while its own calls are
    // already due in the same tick.
    self.onTick = [&] {
        scheduler->unschedule(kTick, &self);
        scheduler->unschedule(kTick, &victim);
        scheduler->unschedule(kOther, &self);
    };
    tick(1.0f);  // ten intervals are due, but the first call ends all three timers
    tick(1.0f);
    EXPECT_EQ(self.fires, 1);
    EXPECT_EQ(self.otherFires, 0);
    EXPECT_EQ(victim.fires, 0);
    EXPECT_FALSE(scheduler->isScheduled(kTick, &self));
    EXPECT_FALSE(scheduler->isScheduled(kTick, &victim));
}

TEST_F(SchedulerTest, ReschedulingReplacesTheTimingAndStartsOver) {
    Recorder target;
    scheduler->schedule(kTick, &target, 1, false);
    tick(0.75f);
    scheduler->schedule(kTick, &target, 1, false);
    // Had the earlier time been kept, the total would be 1.5 s and the timer would have fired
    // here.
    tick(0.75f);
    EXPECT_EQ(target.fires, 0);  // the first 0.75 s no longer count
    tick(0.25f);
    EXPECT_EQ(target.fires, 1);

    // From inside its own callback: the new timing starts with the next tick.
    target.onTick = [&] { scheduler->schedule(kTick, &target, 0.5f, 0, 0, false); };
    // Three 1 s intervals are due, but the first fire replaces the timer, so the other two are
    // dropped and no time carries over to the new one.
    tick(3.0f);
    EXPECT_EQ(target.fires, 2);
    // With the hook in place the next fire would schedule the timer again, and the final check
    // could not see it end.
    target.onTick = nullptr;
    tick(0.5f);
    EXPECT_EQ(target.fires, 3);
    EXPECT_FALSE(scheduler->isScheduled(kTick, &target));
}

TEST_F(SchedulerTest, TargetDestroyedInsideItsCallbackIsForgotten) {
    struct SelfDestroying : Recorder {
        Scheduler* owner = nullptr;
        // The destructor takes the target out of the scheduler, so owner has to be set before the
        // last release.
        ~SelfDestroying() override { owner->unscheduleAllForTarget(this); }
    };
    auto* doomed = new SelfDestroying();
    doomed->owner = scheduler.get();
    // The first fire gives up the reference from new while four more intervals and the kOther
    // timer are still due; none of them may reach the freed object.
    doomed->onTick = [doomed] { doomed->release(); };
    Recorder survivor;
    scheduler->schedule(kTick, doomed, 0.1f, false);
    scheduler->schedule(kOther, doomed, 0.1f, false);
    scheduler->schedule(kTick, &survivor, 0.1f, false);
    tick(0.5f);
    tick(0.5f);
    // Five fires in each tick: losing a target in mid-tick neither skips nor repeats the timers of
    // the others.
    EXPECT_EQ(survivor.fires, 10);
}

TEST_F(SchedulerTest, PausedTargetNeitherFiresNorAdvances) {
    Recorder target;
    scheduler->schedule(kTick, &target, 1, false);
    tick(0.5f);
    scheduler->pauseTarget(&target);
    EXPECT_TRUE(scheduler->isTargetPaused(&target));
    // These 5 s must not count. The timer fires after the resume because 0.5 s before the pause
    // and 0.5 s after it make up its 1 s interval.
    tick(0.5f, 10);
    EXPECT_EQ(target.fires, 0);
    scheduler->resumeTarget(&target);
    tick(0.5f);
    EXPECT_EQ(target.fires, 1);

    Recorder startsPaused;
    // The last argument registers the timer in a paused state, so it waits for resumeTarget even
    // though its interval is 0.
    scheduler->schedule(kTick, &startsPaused, 0, true);
    scheduler->scheduleUpdate(kFrame, &startsPaused, 0, true);
    tick(0.1f, 3);
    EXPECT_EQ(startsPaused.fires, 0);
    scheduler->resumeTarget(&startsPaused);
    tick(0.1f);
    EXPECT_EQ(startsPaused.fires, 1);
}

TEST_F(SchedulerTest, PausingItselfInACallbackStopsTheRestOfTheTick) {
    Recorder target;
    scheduler->schedule(kTick, &target, 0.1f, false);
    target.onTick = [&] { scheduler->pauseTarget(&target); };
    tick(1.0f);
    EXPECT_EQ(target.fires, 1);
    target.onTick = nullptr;
    scheduler->resumeTarget(&target);
    // A zero-length tick adds no time, so these fires can come only from the 0.9 s kept when the
    // pause cut the first tick short.
    tick(0.0f);  // the nine intervals still owed
    EXPECT_EQ(target.fires, 10);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    std::vector<std::string> journal;
    Recorder system("system", &journal), a("a", &journal), b("b", &journal), c("c", &journal),
        d("d", &journal), timer("timer", &journal);
    // Registered first but called last, because updates run ahead of timers. Among the updates a
    // lower priority value goes first, and b and d, both at -3, keep the order in which they were
    // added.
    scheduler->schedule(kTick, &timer, 0, false);
    scheduler->scheduleUpdate(kFrame, &a, 5, false);
    scheduler->scheduleUpdate(kFrame, &b, -3, false);
    scheduler->scheduleUpdate(kFrame, &c, 0, false);
    scheduler->scheduleUpdate(kFrame, &d, -3, false);
    scheduler->scheduleUpdate(kFrame, &system, Scheduler::kPrioritySystem, false);
    tick(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"system.update", "b.update", "d.update", "c.update",
                                                 "a.update", "timer.tick"}));
}

TEST_F(SchedulerTest, UpdateChangesInsideATickApplyFromTheNextTick) {
    std::vector<std::string> journal;
    Recorder first("first", &journal), removed("removed", &journal), added("added", &journal);
    scheduler->scheduleUpdate(kFrame, &first, 0, false);
    scheduler->scheduleUpdate(kFrame, &removed, 1, false);
    first.onFrame = [&] {
        scheduler->unscheduleUpdate(&removed);
        scheduler->scheduleUpdate(kFrame, &added, -1, false);
        first.onFrame = nullptr;
    };
    tick(0.1f);
    // The two changes differ in timing. The removal counts at once, as removed would have run
    // later in this same tick, while added waits for the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.update"}));
    journal.clear();
    tick(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"added.update", "first.update"}));
    EXPECT_FALSE(scheduler->isUpdateScheduled(&removed));
}

TEST_F(SchedulerTest, UnscheduleAllForTargetRemovesTimersAndUpdate) {
    Recorder target;
    Recorder bystander;
    scheduler->schedule(kTick, &target, 0, false);
    scheduler->schedule(kOther, &target, 0, false);
    scheduler->scheduleUpdate(kFrame, &target, 0, false);
    // Shares its selector with the target being cleared, which shows that the removal goes by
    // target and not by selector.
    scheduler->schedule(kTick, &bystander, 0, false);
    scheduler->unscheduleAllForTarget(&target);
    tick(0.1f);
    EXPECT_EQ(target.fires + target.otherFires, 0);
    EXPECT_FALSE(scheduler->isUpdateScheduled(&target));
    EXPECT_EQ(bystander.fires, 1);
}

}  // namespace
}  // namespace stage
