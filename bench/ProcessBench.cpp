// The program as a process, from outside: its launch to the title's first drawn frame beside
// the floor a process start sets (an empty program linked to the same libraries, and one
// linked to the C library alone), and the window's peak resident memory through a whole
// clear and through ten plays.
//
// The window cases need a display and a sound driver that needs no card:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1400x24" bench_ProcessBench
// Without a display they are skipped. TAVREL_BENCH_PROGRAM names another build to compare.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path binFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::string program() {
    if (const char* other = std::getenv("TAVREL_BENCH_PROGRAM")) return other;
    return (binFolder() / "tavrel").string();
}

struct Finished {
    bool ok = false;
    double seconds = 0;
    double peakMebibytes = 0;  // the child's peak resident set
};

// Runs `arguments` with its output discarded and waits for it; no shell in between. The
// files a script writes by a bare name land in `folder`.
Finished runProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder = "/tmp") {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    Finished finished;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) == child) {
            finished.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            finished.peakMebibytes = double(usage.ru_maxrss) / 1024.0;  // reported in KiB
        }
    }
    finished.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return finished;
}

// A folder of this process's own, so that two builds can be measured side by side.
std::filesystem::path freshFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& command, const std::filesystem::path& data) {
    for (auto _ : state) {
        if (!data.empty()) std::filesystem::remove_all(data);  // each run a first installation
        const Finished run = runProcess(command);
        if (!run.ok) state.SkipWithError("the run failed");
        state.SetIterationTime(run.seconds);
    }
}

// Process start, launch, the title's first frame drawn, exit; pictures from a warm cache.
void BM_LaunchToFirstDrawnFrame(benchmark::State& state) {
    const auto folder = freshFolder("tavrel-bench-launch-");
    setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    const auto data = folder / "data";
    const std::vector<std::string> command{program(), "--headless", "--data-dir",        data.string(),
                                           "--until", "0.017",      "--draw-every-frame"};
    runProcess(command);  // fills the picture cache
    timeRuns(state, command, data);
    unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LaunchToFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: a program that does nothing, linked to the libraries the game links.
void BM_LinkedEmptyProgram(benchmark::State& state) {
    timeRuns(state, {(binFolder() / "bench_linked_floor").string()}, {});
}
BENCHMARK(BM_LinkedEmptyProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

// Below it: a program linked to the C library alone.
void BM_EmptyProgram(benchmark::State& state) { timeRuns(state, {"/bin/true"}, {}); }
BENCHMARK(BM_EmptyProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window's peak resident memory over a whole outcome play, in real time (minutes):
// 0 the normal clear, 1 ten plays (the tutorial run and nine failed stages).
void BM_WindowPeakMemory(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::filesystem::path play = state.range(0) == 0
                                           ? std::filesystem::path(TAVREL_OUTCOME_SCRIPTS) / "normal-clear.txt"
                                           : std::filesystem::path(TAVREL_BENCH_SCRIPTS) / "ten-plays.txt";
    const auto folder = freshFolder("tavrel-bench-window-memory-");
    // A window run goes on after its script: this one quits a second after the play.
    const auto script = folder / "play.txt";
    std::ofstream(script) << "@include " << play.string() << "\n+1 quit\n";
    setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    const auto data = folder / "data";
    // A first headless pass draws every picture the play shows, so the window reads a warm cache.
    runProcess({program(), "--headless", "--data-dir", (folder / "warm").string(), "--script", script.string(),
                "--draw-every-frame"},
               folder);
    double peak = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const Finished run = runProcess({program(), "--data-dir", data.string(), "--script", script.string()}, folder);
        if (!run.ok) state.SkipWithError("the window run failed");
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMebibytes);
    }
    state.counters["peak_MiB"] = peak;
    unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WindowPeakMemory)
    ->ArgName("ten_plays")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
