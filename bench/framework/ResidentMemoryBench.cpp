// Resident memory of the real program: `varnelle --headless --frames N` on
// the home scene and in the canvas demo, run as a child process, its peak
// resident set read from the kernel when it exits. Printed for 600 and for
// 20,000 frames with the growth between them; the goal is flat (within 10%)
// and under 250 MB. The four runs go at once (20,000 frames take about a
// minute on the software renderer).
// Run: bench_ResidentMemoryBench (the program's path is built in).
#include <benchmark/benchmark.h>

#include <future>
#include <string>

#include "common/Spawn.h"

namespace {

/// Peak resident set of one run in MB; negative when the run failed.
double peakResidentMB(bool canvas, int frames) {
    std::vector<std::string> args = {VARNELLE_BENCH_PROGRAM, "--headless", "--frames",
                                     std::to_string(frames)};
    if (canvas) args.insert(args.end(), {"--demo", "canvas"});
    bench::ChildRun run = bench::runChild(args);
    return run.ok ? run.peakResidentMB : -1;
}

// The four runs go at once (memory does not depend on the load, and the
// long runs take a minute each): home and demo, 600 and 20,000 frames.
struct Runs {
    double home600 = 0, home20000 = 0, canvas600 = 0, canvas20000 = 0;
    Runs() {
        auto h600 = std::async(std::launch::async, peakResidentMB, false, 600);
        auto h20000 = std::async(std::launch::async, peakResidentMB, false, 20000);
        auto c600 = std::async(std::launch::async, peakResidentMB, true, 600);
        auto c20000 = std::async(std::launch::async, peakResidentMB, true, 20000);
        home600 = h600.get(), home20000 = h20000.get(), canvas600 = c600.get(), canvas20000 = c20000.get();
    }
};

const Runs& runs() {
    static const Runs all;
    return all;
}

void BM_ResidentMemory(benchmark::State& state) {
    bool canvas = state.range(0) != 0;
    double at600 = 0, at20000 = 0;
    for (auto _ : state) {
        at600 = canvas ? runs().canvas600 : runs().home600;
        at20000 = canvas ? runs().canvas20000 : runs().home20000;
    }
    if (at600 <= 0 || at20000 <= 0) {
        state.SkipWithError("the program did not run to its end");
        return;
    }
    state.counters["MB_600"] = at600;
    state.counters["MB_20000"] = at20000;
    state.counters["growth"] = at20000 / at600;
    state.SetLabel(canvas ? "canvas demo" : "home scene");
}
BENCHMARK(BM_ResidentMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
