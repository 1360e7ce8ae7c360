// The cold start of the real program: `varnelle --headless --frames 1` as a
// child process, from its start until it has drawn its first frame (the
// splash, with the home scene built behind it) and exited. Beside it, the
// smallest GLES2 program: this benchmark itself started again to make a
// headless context, clear one frame, finish and exit, the floor any
// program on this driver pays. Rounds interleave.
// Run: bench_ColdStartBench (the program's path is built in).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/SideBySide.h"
#include "common/Spawn.h"
#include "stage/render/HeadlessGLContext.h"

namespace {

constexpr const char* kMinimalFrame = "--minimal-gl-frame";

int minimalFrame() {
    stage::HeadlessGLContext context;
    if (!context.create()) return 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    context.destroy();
    return 0;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    // Its own data folder: a game open on this machine must not stop it.
    const std::string home = (std::filesystem::temp_directory_path() / "varnelle_cold_start").string();
    bool failed = false;
    bench::sideBySide(
        state, "a minimal GLES2 program's first frame", 0,
        [&] {
            failed |= !bench::runChild({VARNELLE_BENCH_PROGRAM, "--headless", "--frames", "1"}, home).ok;
        },
        [&] {
            failed |= !bench::runChild({"/proc/self/exe", kMinimalFrame}).ok;
        });
    if (failed) state.SkipWithError("a run did not exit cleanly");
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kMinimalFrame) == 0) return minimalFrame();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
