#pragma once

#include "Options.h"
#include "Script.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Application;
class AudioBackend;
}  // namespace engine

namespace platform {
class Platform;
}  // namespace platform

namespace java {
class DesktopJavaBridge;
}

namespace tavrel {

class AutomationDriver;
class MusicLoopTracker;
class StateDump;

// One run of the program: reads the command line, sets up the data folder, the content,
// the random seed and the Java side, starts the game on the window or the headless backend
// and returns the exit code.
class Launcher {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitUsage = 2;

    int run(const std::vector<std::string>& arguments);
    // Runs after every frame; a browser page hands control back to the browser here.
    void setBetweenFrames(std::function<void()> hook) { betweenFrames_ = std::move(hook); }
    // Shows the game's share sheets in the window (text, link, the picture's content path).
    using ShareSheet = std::function<void(const std::string& text, const std::string& url, const std::string& image)>;
    void setShareSheet(ShareSheet sheet) { shareSheet_ = std::move(sheet); }
    // How the back key on the title leaves the game; without one the in-game dialog asks
    // first (QuitQuestion).
    void setLeave(std::function<void()> leave) { leave_ = std::move(leave); }
    // The window's size in pixels; without one it is as large as fits the screen.
    void setWindowSize(int width, int height) {
        windowWidth_ = width;
        windowHeight_ = height;
    }

private:
    // False (with a message) when the run cannot start.
    bool prepare();
    int runHeadless();
    int runWindow();
    // Launches the game on the platform and runs it under the automation driver.
    int drive(platform::Platform& platform, engine::Application& app, bool endAfterScript);
    void installMusic(std::unique_ptr<engine::AudioBackend> output);
    void removeMusic();
    void buildDump(StateDump& dump, std::function<long()> frame, std::function<double()> time);

    Options options_;
    std::optional<Script> script_;
    std::shared_ptr<java::DesktopJavaBridge> bridge_;
    MusicLoopTracker* music_ = nullptr;
    std::function<void()> betweenFrames_;
    ShareSheet shareSheet_;
    std::function<void()> leave_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

}  // namespace tavrel
