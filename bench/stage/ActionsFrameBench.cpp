// One frame of the action manager with 10,000 nodes, each running a
// Sequence(MoveBy, FadeOut) long enough not to finish while measured.
#include <benchmark/benchmark.h>

#include <vector>

#include "stage/actions/ActionManager.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/MoveBy.h"
#include "stage/actions/Sequence.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"

namespace {

// Measures the cost of one manager update while every node has an unfinished action. Setup stays
// outside the timed loop, and the vector holds the nodes until the actions are removed. The rate
// counts node updates, 10,000 per frame.
void BM_ActionManagerFrame(benchmark::State& state) {
    using namespace stage;
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<RefPtr<Node>> nodes;
    nodes.reserve(count);
    RefPtr<ActionManager> manager = ActionManager::create();
    for (size_t i = 0; i < count; ++i) {
        nodes.emplace_back(Node::create());
        // At 1/60 s per update, the 1e6 s move alone needs about 60 million updates, so the
        // measured frames stay in the MoveBy step.
        manager->addAction(Sequence::create(MoveBy::create(1e6f, Point(100, 50)), FadeOut::create(1e6f)),
                           nodes.back(), false);
    }
    AutoreleasePool::getInstance()->drain();
    for (auto _ : state) {
        manager->update(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    manager->removeAllActions();
}

BENCHMARK(BM_ActionManagerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
