/*
 * Joins the game to the JavaScript object tavrelPage of the page around it. Calls outward run
 * small scripts that do nothing, or yield zero, when that object is undefined. Calls inward arrive
 * through the exported C functions at the end, which pass motion and the back button to the
 * engine's input queue and visibility to the stored handler. The pausing calls suspend the program
 * so that the browser can work in between.
 */
#include "WebPage.h"

#include "engine/core/Director.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/InputQueue.h"
#include "engine/ui/BackKey.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

// The page's JavaScript inside EM_ASM is laid out by hand: clang-format would split its
// operators ("!==").
// clang-format off
namespace platform {

namespace {

// Built on first use, so it is ready whatever the order of static initialisation.
WebPage::Handlers& handlers() {
    static WebPage::Handlers instance;
    return instance;
}

engine::InputQueue* inputQueue() { return engine::Director::getInstance()->getInputQueue(); }

// The program waits (the page keeps running) while the page downloads.
EM_ASYNC_JS(int, downloadScriptFiles, (double fileBytes, double totalBytes, double lines, int includeDepth), {
    if (typeof tavrelPage === 'undefined') return 0;
    var limits = {fileBytes: fileBytes, totalBytes: totalBytes, lines: lines, includeDepth: includeDepth};
    return (await tavrelPage.downloadScript(limits)) ? 1 : 0;
});

}  // namespace

void WebPage::setHandlers(Handlers newHandlers) { handlers() = std::move(newHandlers); }

void WebPage::persistRecord() {
    EM_ASM({
        if (typeof tavrelPage !== 'undefined') tavrelPage.persistRecord();
    });
}

// Cheap to call often, as it pauses only when the browser's last turn is too long ago. With a
// limit of 10, a last pause at 100 and an animation frame at 108, a call at 115 returns at once
// and one at 118 pauses.
void WebPage::yieldToBrowser(double afterMilliseconds) {
    static double lastPause = emscripten_get_now();
    // The page notes each animation frame it gets: those come only while we are paused.
    const double lastTurn = EM_ASM_DOUBLE({ return typeof tavrelPage !== 'undefined' ? tavrelPage.lastTurn() : 0; });
    if (emscripten_get_now() - std::max(lastPause, lastTurn) < afterMilliseconds) return;
    emscripten_sleep(0);
    // Taken after the sleep, so the time the browser used is not counted against the next
    // interval.
    lastPause = emscripten_get_now();
}

void WebPage::sleepUntil(double milliseconds) {
    const double wait = milliseconds - emscripten_get_now();
    // A time already past still sleeps for 0, which gives the browser a turn. Fractions are
    // dropped: 16.7 waits 16.
    emscripten_sleep(wait > 0 ? static_cast<unsigned>(wait) : 0);
}

void WebPage::canvasPixelSize(int& width, int& height) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Adding a half rounds to the nearest pixel: 333 CSS pixels at a ratio of 1.5 are 499.5, which
    // becomes 500.
    width = static_cast<int>(cssWidth * ratio + 0.5);
    height = static_cast<int>(cssHeight * ratio + 0.5);
}

double WebPage::now() { return emscripten_get_now(); }

bool WebPage::downloadScript(const ScriptLimits& limits) {
    return downloadScriptFiles(limits.fileBytes, limits.totalBytes, limits.lines, limits.includeDepth) != 0;
}

bool WebPage::realSpeedAsked() {
    return EM_ASM_INT({ return typeof tavrelPage !== 'undefined' && tavrelPage.realSpeed ? 1 : 0; }) != 0;
}

// UTF8ToString copies each string into a JavaScript one during the call, so the page may go on
// using them after these arguments are gone.
void WebPage::share(const std::string& text, const std::string& url, const std::string& imagePath) {
    EM_ASM(
        {
            if (typeof tavrelPage !== 'undefined') tavrelPage.share(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2));
        },
        text.c_str(), url.c_str(), imagePath.c_str());
}

void WebPage::frameDrawn() {
    EM_ASM({
        if (typeof tavrelPage !== 'undefined') tavrelPage.frameDrawn();
    });
}

void WebPage::sceneShown(const std::string& name) {
    EM_ASM(
        {
            if (typeof tavrelPage !== 'undefined') tavrelPage.sceneShown(UTF8ToString($0));
        },
        name.c_str());
}

void WebPage::finished(const char* dumpFile, int exitCode) {
    // A null dumpFile reaches the page as an empty string.
    EM_ASM(
        {
            if (typeof tavrelPage !== 'undefined') tavrelPage.finished(UTF8ToString($0), $1);
        },
        dumpFile ? dumpFile : "", exitCode);
}

void WebPage::deviceMotion(double x, double y, double z) {
    if (engine::InputQueue* queue = inputQueue()) queue->pushAcceleration({x, y, z, 0.0});
}

// The title is asked first, so a press that leaves the app queues no key. Otherwise press and
// release are queued together, since the browser reports one event and no release would follow.
// The answer is true even when there is no queue.
bool WebPage::backButton() {
    if (engine::ui::BackKey::leavesApp()) return false;
    if (engine::InputQueue* queue = inputQueue()) {
        queue->pushKey(engine::KeyCode::KEY_BACK, true);
        queue->pushKey(engine::KeyCode::KEY_BACK, false);
    }
    return true;
}

void WebPage::leavePage() {
    EM_ASM({
        if (typeof tavrelPage !== 'undefined') tavrelPage.leave();
    });
}

void WebPage::visibilityChanged(bool hidden) {
    // Without a handler the change is dropped.
    if (handlers().visibility) handlers().visibility(hidden);
}

}  // namespace platform

// The names the page's script calls.
extern "C" {
// EMSCRIPTEN_KEEPALIVE stops the linker from removing functions that no C++ code calls, and extern
// "C" keeps their names unmangled.
EMSCRIPTEN_KEEPALIVE void tavrel_page_motion(double x, double y, double z) {
    platform::WebPage::deviceMotion(x, y, z);
}
EMSCRIPTEN_KEEPALIVE int tavrel_page_back() { return platform::WebPage::backButton() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void tavrel_page_visibility(int hidden) { platform::WebPage::visibilityChanged(hidden != 0); }
}
// clang-format on
