// Whole headless runs of the real program, launch included: from launch through the title
// and the stage select into a stage, to its end (its 40 s run out, the finish overlay
// shown) and on, in virtual seconds per wall second. TAVREL_BENCH_PROGRAM names another
// build of the program to compare with; TAVREL_BENCH_SCRIPT another script (a build that
// starts on the stage needs none: pass an empty file).
//
// BM_OutcomeScript plays each outcome script of the scenario tests end to end (the tutorial
// run, for hard mode the normal clear, then the outcome's stage and flight), without
// screenshots; its counter is the virtual seconds the script took per wall second.

#include <benchmark/benchmark.h>

#include <picojson.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string program() {
    if (const char* other = std::getenv("TAVREL_BENCH_PROGRAM")) return other;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrel").string();
}

// The program run with its decoded-picture cache in the benchmark's folder (cold on the
// first run, warm after), never in the user's own cache.
std::string programWithCacheIn(const std::filesystem::path& folder) {
    return "XDG_CACHE_HOME=" + (folder / "cache").string() + " " + program();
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
    std::string command = programWithCacheIn(folder) + " --headless --data-dir " + (folder / "data").string() +
                          " --script " + script + " --until " + std::to_string(state.range(0)) +
                          (state.range(1) ? " --draw-every-frame" : "") + " >/dev/null 2>&1";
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

// The virtual time at the end of a run, from its --dump; 0 when it cannot be read.
double virtualSeconds(const std::filesystem::path& dump) {
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value value;
    if (!picojson::parse(value, text.str()).empty() || !value.is<picojson::object>() || !value.contains("time")) {
        return 0;
    }
    return value.get("time").get<double>();
}

void BM_OutcomeScript(benchmark::State& state, const std::filesystem::path& script) {
    const auto folder = std::filesystem::temp_directory_path() / ("tavrel-bench-" + script.stem().string());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The scripts write their dumps into the working folder.
    const std::string command = "cd " + folder.string() + " && " + programWithCacheIn(folder) +
                                " --headless --data-dir " + (folder / "data").string() + " --script " +
                                script.string() + " --dump " + (folder / "end.json").string() + " >/dev/null 2>&1";
    double wall = 0;
    double virtualTime = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");  // each run a first installation
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the run failed");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        virtualTime += virtualSeconds(folder / "end.json");
    }
    state.counters["virtual_s"] = virtualTime / double(state.iterations());
    state.counters["x_real_time"] = virtualTime / wall;
    std::filesystem::remove_all(folder);
}

const bool outcomeScriptsRegistered = [] {
    const std::filesystem::path folder = TAVREL_OUTCOME_SCRIPTS;
    std::vector<std::filesystem::path> scripts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") scripts.push_back(entry.path());
    }
    std::sort(scripts.begin(), scripts.end());
    for (const auto& script : scripts) {
        benchmark::RegisterBenchmark(("BM_OutcomeScript/" + script.stem().string()).c_str(), BM_OutcomeScript, script)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
