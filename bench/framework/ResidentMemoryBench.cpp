// Resident memory of the real program: `varnelle --headless --frames N` on
// the home scene and in the canvas demo, run as a child process, its peak
// resident set read from the kernel when it exits. Printed for 600 and for
// 20,000 frames with the growth between them; the goal is flat (within 10%)
// and under 250 MB. Each run is one iteration (20,000 frames take about a
// minute on the software renderer).
// Run: bench_ResidentMemoryBench (the program's path is built in).
#include <benchmark/benchmark.h>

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

void BM_ResidentMemory(benchmark::State& state) {
    bool canvas = state.range(0) != 0;
    double at600 = 0, at20000 = 0;
    for (auto _ : state) {
        at600 = peakResidentMB(canvas, 600);
        at20000 = peakResidentMB(canvas, 20000);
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
