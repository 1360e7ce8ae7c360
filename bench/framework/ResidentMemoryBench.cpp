// Resident memory of the real program, run headless as a child process, its
// peak resident set read from the kernel when it exits: on the home scene
// (`--frames N`), in the canvas demo (`--demo canvas --frames N`) and in the
// design scene (a script that taps play and the chooser's middle theme, then
// waits). Printed for 600 and for 20,000 frames there with the growth
// between them; the goal is flat (within 10%) and under 250 MB. All six runs
// go at once (20,000 frames take a minute or more on the software renderer).
// Run: bench_ResidentMemoryBench (the program's path is built in).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "common/Spawn.h"

namespace {

enum Place { kHome, kCanvasDemo, kDesignScene };
const char* const kPlaceNames[] = {"home scene", "canvas demo", "design scene"};

/// Peak resident set of one run in MB; negative when the run failed.
double peakResidentMB(Place place, int frames) {
    std::vector<std::string> args = {VARNELLE_BENCH_PROGRAM, "--headless"};
    if (place == kDesignScene) {
        // A script per run: the frame count is its last wait.
        std::filesystem::path script = std::filesystem::temp_directory_path() /
                                       ("varnelle_memory_design_" + std::to_string(frames) + ".script");
        std::ofstream(script) << "wait-ms 4000\ntap 384 470\nwait-ms 3800\ntap 384 512\nwait-frames "
                              << frames << "\n";
        args.insert(args.end(),
                    {"--script", script.string(), "--out", std::filesystem::temp_directory_path()});
    } else {
        args.insert(args.end(), {"--frames", std::to_string(frames)});
        if (place == kCanvasDemo) args.insert(args.end(), {"--demo", "canvas"});
    }
    std::filesystem::path home = std::filesystem::temp_directory_path() /
                                 ("varnelle_memory_" + std::to_string(place) + "_" + std::to_string(frames));
    bench::ChildRun run = bench::runChild(args, home.string());
    return run.ok ? run.peakResidentMB : -1;
}

struct Runs {
    double at600[3] = {}, at20000[3] = {};
    Runs() {
        std::vector<std::future<double>> short_, long_;
        for (Place p : {kHome, kCanvasDemo, kDesignScene}) {
            short_.push_back(std::async(std::launch::async, peakResidentMB, p, 600));
            long_.push_back(std::async(std::launch::async, peakResidentMB, p, 20000));
        }
        for (int p = 0; p < 3; ++p) at600[p] = short_[p].get(), at20000[p] = long_[p].get();
    }
};

const Runs& runs() {
    static const Runs all;
    return all;
}

void BM_ResidentMemory(benchmark::State& state) {
    auto place = static_cast<int>(state.range(0));
    double at600 = 0, at20000 = 0;
    for (auto _ : state) {
        at600 = runs().at600[place];
        at20000 = runs().at20000[place];
    }
    if (at600 <= 0 || at20000 <= 0) {
        state.SkipWithError("the program did not run to its end");
        return;
    }
    state.counters["MB_600"] = at600;
    state.counters["MB_20000"] = at20000;
    state.counters["growth"] = at20000 / at600;
    state.SetLabel(kPlaceNames[place]);
}
BENCHMARK(BM_ResidentMemory)->DenseRange(kHome, kDesignScene)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
