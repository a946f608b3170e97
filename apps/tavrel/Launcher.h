#pragma once

#include "Options.h"
#include "Script.h"

#include <filesystem>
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
    // A requested output (--dump, --shot, --frames, --stats, --frame-log, --record, a script's
    // shot or dump) could not be written, or was cut short, during the run. (3 is a script's
    // wait that timed out, which wins when both happen.)
    static constexpr int kExitOutputLost = 4;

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
    // Points the picture cache at its folder, bound and the content's version, and tidies it.
    void preparePictureCache(const std::filesystem::path& resources);
    // False (with a message naming the option, the path and the reason) when an output of
    // the command line can already be seen to fail.
    bool outputsCanBeWritten() const;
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
