// Touch dispatch over 1,000 targeted handlers: one touch offered to all of
// them (nobody claims), and a touch claimed by every handler and then moved
// and ended (each phase walks the claimers).
#include <benchmark/benchmark.h>

#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/core/Director.h"
#include "stage/input/TouchDelegate.h"
#include "stage/input/TouchDispatcher.h"

namespace {

class Handler : public stage::TouchDelegate {
public:
    explicit Handler(bool claims) : claims_(claims) {}
    bool onTouchBegan(stage::Touch*) override { return claims_; }
    // The clobber acts as a visible side effect, so the compiler cannot treat the call as empty.
    void onTouchMoved(stage::Touch*) override { benchmark::ClobberMemory(); }

private:
    bool claims_;
};

void runDispatch(benchmark::State& state, bool claims) {
    stage::Director* director = stage::Director::getInstance();
    director->reset(stage::Size(768, 1024));
    stage::TouchDispatcher* dispatcher = director->getTouchDispatcher();
    // Created at full size because the dispatcher is given the address of each element; growing
    // the vector later would leave those pointers dangling.
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)), Handler(claims));
    for (size_t i = 0; i < handlers.size(); ++i) {
        // The second argument cycles through -3 to 3, so the handlers do not all share one value:
        // i = 9 gives 2 - 3 = -1.
        dispatcher->addTargetedDelegate(&handlers[i], static_cast<int>(i % 7) - 3, false);
    }
    for (auto _ : state) {
        // Began, moved and ended use the same id, so each iteration closes its touch before the
        // next one begins.
        dispatcher->injectTouch(stage::TouchPhase::kBegan, 1, stage::Point(100, 100));
        dispatcher->injectTouch(stage::TouchPhase::kMoved, 1, stage::Point(110, 100));
        dispatcher->injectTouch(stage::TouchPhase::kEnded, 1, stage::Point(120, 100));
        // Drained on every pass, so autoreleased objects do not pile up over the run.
        stage::AutoreleasePool::getInstance()->drain();
    }
    // One item is one handler taken through all three phases.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Has to come before handlers goes out of scope, since the dispatcher was given raw pointers
    // into it.
    director->reset(stage::Size(768, 1024));
}

void BM_TouchOfferedToAllRefused(benchmark::State& state) { runDispatch(state, false); }
void BM_TouchClaimedByAll(benchmark::State& state) { runDispatch(state, true); }

}  // namespace

BENCHMARK(BM_TouchOfferedToAllRefused)->Arg(1000);
BENCHMARK(BM_TouchClaimedByAll)->Arg(1000);
