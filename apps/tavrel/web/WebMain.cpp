// The program in a browser page. The page (platform/web/page.js) turns its address into
// the same command line as the desktop's: a played game on the canvas, or a script run in
// fixed steps that ends with a dump. Between frames control goes back to the browser, and
// every write to the record is copied into IndexedDB.
#include "ClassName.h"
#include "Launcher.h"
#include "Script.h"

#include "web/WebPage.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/UserDefault.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string valueAfter(const std::vector<std::string>& arguments, const std::string& option) {
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    return found != arguments.end() && found + 1 != arguments.end() ? *(found + 1) : "";
}

// A hidden page is a minimised window to the desktop platform.
void pushWindowEvent(bool hidden) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = hidden ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
}

// A downloaded script is held to the bounds of one read from a disk, counted while it arrives.
platform::WebPage::ScriptLimits scriptLimits() {
    using tavrel::Script;
    return {double(Script::kMaxFileBytes), double(Script::kMaxTotalBytes), double(Script::kMaxLines),
            Script::kMaxIncludeDepth};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The page's files live in memory: a decoded-picture cache there would only hold every
    // picture twice.
    arguments.push_back("--no-picture-cache");
    const bool headless = std::find(arguments.begin(), arguments.end(), "--headless") != arguments.end();
    engine::UserDefault::setFileWrittenListener(platform::WebPage::persistRecord);
    platform::WebPage::setHandlers({pushWindowEvent});
    if (!valueAfter(arguments, "--script").empty() && !platform::WebPage::downloadScript(scriptLimits())) {
        platform::WebPage::finished("", tavrel::Launcher::kExitUsage);
        return tavrel::Launcher::kExitUsage;
    }
    tavrel::Launcher launcher;
    launcher.setShareSheet(platform::WebPage::share);
    // A played page leaves the page from the title; a script run answers as a window would.
    if (!headless) launcher.setLeave(platform::WebPage::leavePage);
    int width = 0, height = 0;
    platform::WebPage::canvasPixelSize(width, height);
    if (width > 0 && height > 0) launcher.setWindowSize(width, height);
    if (headless && platform::WebPage::realSpeedAsked()) {
        // Each fixed step of 1/60 s waits for its moment on the page's clock.
        launcher.setBetweenFrames([start = platform::WebPage::now(), frames = 0L]() mutable {
            ++frames;
            platform::WebPage::sleepUntil(start + double(frames) * 1000.0 / 60.0);
        });
    } else {
        // A played game pauses at each frame's slot anyway; a script run keeps the page
        // alive while it goes as fast as it can.
        launcher.setBetweenFrames([headless, shown = static_cast<const engine::Scene*>(nullptr)]() mutable {
            if (!headless) {
                // Named only when another scene runs (a transition is a scene of its own), not
                // every frame.
                const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
                if (running != shown) {
                    shown = running;
                    platform::WebPage::sceneShown(running ? tavrel::screenClassOf(*running) : std::string());
                }
                platform::WebPage::frameDrawn();
            }
            platform::WebPage::yieldToBrowser(headless ? 50.0 : 20.0);
        });
    }
    const int code = launcher.run(arguments);
    platform::WebPage::persistRecord();
    platform::WebPage::finished(valueAfter(arguments, "--dump").c_str(), code);
    return code;
}
