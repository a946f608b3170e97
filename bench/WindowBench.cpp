// One frame of the stage's countdown in a real window (needs a display: run it under
// xvfb-run where there is none): the renderer the window picks for itself, against SDL's
// OpenGL renderer forced. Frames are not held to 60 a second here, so the time is the
// frame's own work: events, the game's step, drawing and presenting.
// BM_WindowPlay plays whole outcome scripts in the window and reads the frame times from
// the program's --frame-log.

#include "app/AppCommon.h"
#include "shell/AppDelegate.h"
#include "stage/stageScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "sdl/SdlPlatform.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string resourcesDir() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources").string();
}

// state.range(0): 0 lets the window choose its renderer, 1 forces SDL's OpenGL renderer.
void BM_WindowStageFrame(benchmark::State& state) {
    if (state.range(0) == 1)
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    else
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    engine::Director::reset();
    engine::UserDefault::setStoragePath("");
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resourcesDir() + "/");
    {
        AppDelegate app;
        platform::WindowConfig config;
        config.sound = false;
        config.width = 640;  // the same pixels whatever the screen
        config.height = 1136;
        platform::SdlPlatform window(config);
        if (!window.isReady() || !window.launch(app)) {
            state.SkipWithError("no window (no display?)");
            return;
        }
        AppCommon::shareAppCommon()->setCheckedTutorial(true);
        auto* director = engine::Director::getInstance();
        engine::Scene* scene = stageScene::createScene();
        director->replaceScene(scene);
        window.step();
        static_cast<stageScene*>(scene->getChildren().at(0))->finishEscapeStartAnimation();
        director->setAnimationInterval(0.0);  // no waiting for the next 60th of a second
        for (int i = 0; i < 10; ++i) window.step();
        auto* common = AppCommon::shareAppCommon();
        for (auto _ : state) {
            // Kept counting: the stage must not reach its time-up inside the measurement.
            if (common->remainingTime < 1.0f) common->remainingTime = 39.0f;
            window.step();
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(SDL_GetRenderer(window.getWindow()), &info);
        state.SetLabel(info.name);
    }
    engine::SpriteFrameCache::destroyInstance();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}
BENCHMARK(BM_WindowStageFrame)->ArgName("opengl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// One line of a --frame-log: the busy milliseconds of a frame and the screen it showed.
struct LoggedFrame {
    double seconds = 0;  // since launch
    double busyMs = 0;
    std::string scene;
};

std::vector<LoggedFrame> readFrameLog(const std::filesystem::path& file) {
    std::vector<LoggedFrame> frames;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        unsigned long long frame = 0;
        LoggedFrame logged;
        if (fields >> frame >> logged.seconds >> logged.busyMs >> logged.scene) frames.push_back(logged);
    }
    return frames;
}

// The value below which the given share of the sorted values lie.
double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    const std::size_t index = std::min(sorted.size() - 1, std::size_t(share * double(sorted.size())));
    return sorted[index];
}

// A whole outcome script played in a real window by the program itself (needs a display:
// xvfb-run), its frames timed by --frame-log: the maximum, the 99th percentile and the
// median over the whole play, how many frames took longer than a 60th of a second, and
// each screen's maximum; the label names the five longest frames (screen, seconds into the
// play, milliseconds). A cold play starts with an empty picture cache, a warm one with the
// cache as the plays before left it. TAVREL_BENCH_PROGRAM names another build to run.
void BM_WindowPlay(benchmark::State& state, const std::filesystem::path& script, bool cold) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    // Named after the process too: two builds may be measured side by side.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tavrel-window-" + script.stem().string() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* other = std::getenv("TAVREL_BENCH_PROGRAM");
    const std::string program =
        other ? other : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrel").string();
    const auto log = folder / "frames.txt";
    // A window run goes on after its script: this one quits a second after the play.
    const auto play = folder / "play.txt";
    std::ofstream(play) << "@include " << script.string() << "\n+1 quit\n";
    // The scripts write their dumps into the working folder.
    const std::string cache = cold ? "XDG_CACHE_HOME=" + (folder / "cache").string() + " " : "";
    const std::string command = "cd " + folder.string() + " && " + cache + "SDL_AUDIODRIVER=dummy " + program +
                                " --data-dir " + (folder / "data").string() + " --script " + play.string() +
                                " --frame-log " + log.string() + " >/dev/null 2>&1";
    std::vector<LoggedFrame> frames;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");  // each play a first installation
        std::filesystem::remove_all(folder / "cache");
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the play failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const std::vector<LoggedFrame> logged = readFrameLog(log);
        frames.insert(frames.end(), logged.begin(), logged.end());
    }
    std::vector<double> busy;
    std::map<std::string, double> worstByScene;
    for (const LoggedFrame& f : frames) {
        busy.push_back(f.busyMs);
        worstByScene[f.scene] = std::max(worstByScene[f.scene], f.busyMs);
    }
    std::sort(busy.begin(), busy.end());
    state.counters["frames"] = double(busy.size());
    state.counters["max_ms"] = busy.empty() ? 0 : busy.back();
    state.counters["p99_ms"] = percentile(busy, 0.99);
    state.counters["median_ms"] = percentile(busy, 0.5);
    state.counters["over_16_7ms"] =
        double(std::count_if(busy.begin(), busy.end(), [](double ms) { return ms > 16.7; }));
    for (const auto& [scene, worst] : worstByScene) state.counters["max_ms_" + scene] = worst;
    std::vector<LoggedFrame> longest = frames;
    const std::size_t named = std::min<std::size_t>(5, longest.size());
    std::partial_sort(longest.begin(), longest.begin() + std::ptrdiff_t(named), longest.end(),
                      [](const LoggedFrame& a, const LoggedFrame& b) { return a.busyMs > b.busyMs; });
    std::ostringstream label;
    label.precision(1);
    label << std::fixed;
    for (std::size_t i = 0; i < named; ++i)
        label << (i ? " " : "") << longest[i].scene << "@" << longest[i].seconds << "s:" << longest[i].busyMs;
    state.SetLabel(label.str());
    std::filesystem::remove_all(folder);
}

// A whole clear (the tutorial run, then all eight items and the flight to the ending) and a
// whole failure (the tutorial run, then a stage with a slot left empty and its flight to the
// game-over screen) with the picture cache warm, and the clear once more with it cold.
const bool windowPlaysRegistered = [] {
    const std::filesystem::path folder = TAVREL_OUTCOME_SCRIPTS;
    const std::pair<const char*, bool> plays[] = {{"normal-clear", false}, {"normal-1", false}, {"normal-clear", true}};
    for (const auto& [name, cold] : plays) {
        benchmark::RegisterBenchmark((std::string("BM_WindowPlay/") + name + (cold ? "/cold" : "")).c_str(),
                                     BM_WindowPlay, folder / (std::string(name) + ".txt"), cold)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

}  // namespace
