// Whole headless runs of the real program, launch included: from launch through the title
// and the stage select into a stage, to its end (its 40 s run out, the finish overlay
// shown) and on, in virtual seconds per wall second. TAVREL_BENCH_PROGRAM names another
// build of the program to compare with; TAVREL_BENCH_SCRIPT another script (a build that
// starts on the stage needs none: pass an empty file).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string program() {
    if (const char* other = std::getenv("TAVREL_BENCH_PROGRAM")) return other;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrel").string();
}

// state.range(0): virtual seconds; state.range(1): 1 draws every frame, as a window does.
void BM_HeadlessRun(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "tavrel-bench-run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string script = (folder / "script.txt").string();
    if (const char* other = std::getenv("TAVREL_BENCH_SCRIPT")) {
        script = other;
    } else {
        std::ofstream(script) << "@scene initScene\n+0.5 tap 320 568\n@scene StageSelectScene\n"
                                 "+0.5 tap 320 563\n@scene stageScene\n";
    }
    std::string command = program() + " --headless --data-dir " + (folder / "data").string() + " --script " +
                          script + " --until " +
                          std::to_string(state.range(0)) + (state.range(1) ? " --draw-every-frame" : "") +
                          " >/dev/null 2>&1";
    double wall = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");  // each run a first installation
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the run failed");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    state.counters["x_real_time"] = double(state.range(0)) * double(state.iterations()) / wall;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HeadlessRun)
    ->ArgNames({"seconds", "every"})
    ->Args({0, 0})
    ->Args({60, 0})
    ->Args({600, 0})
    ->Args({60, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
