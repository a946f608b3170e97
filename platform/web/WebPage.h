#pragma once
// The game's side of the page it runs in: the page reports device motion, its visibility
// and the browser's back button through the functions exported below; the game hands
// control back to the browser between frames and asks the page to keep the record.

#include <functional>
#include <string>

namespace platform {

class WebPage {
public:
    struct Handlers {
        std::function<void(bool hidden)> visibility;
    };
    // The bounds a downloaded script is held to: those of a script read from a disk.
    struct ScriptLimits {
        double fileBytes = 0;
        double totalBytes = 0;
        double lines = 0;
        int includeDepth = 0;
    };

    // Routes the page's visibility changes; motion and the back button go to the engine's
    // input queue directly.
    static void setHandlers(Handlers handlers);
    // Copies the record's folder into IndexedDB (in the background), so a reload or a
    // closed tab keeps every write completed before it.
    static void persistRecord();
    // Lets the browser draw, deliver events and answer requests when it last had its turn
    // (a pause of ours, or any other, such as the frame's wait for its slot) longer ago
    // than the given milliseconds.
    static void yieldToBrowser(double afterMilliseconds);
    // The canvas's size on the screen in device pixels (its CSS size times the pixel ratio).
    static void canvasPixelSize(int& width, int& height);
    // Pauses until the page's clock (milliseconds) reaches the given time.
    static void sleepUntil(double milliseconds);
    static double now();
    // Downloads the script the address names (?script=) and every file it includes into the
    // page's memory file system, each name and size checked before anything is written;
    // false, with the reason on stderr, when it could not. Returns once all are written.
    static bool downloadScript(const ScriptLimits& limits);
    // Whether the address asked a script to run in real time (&speed=real).
    static bool realSpeedAsked();
    // The browser's share sheet (Web Share: the text, the link and the picture where the
    // browser takes files); without one, the text and the link go to the clipboard.
    static void share(const std::string& text, const std::string& url, const std::string& imagePath);
    // Tells the page a frame was drawn (the first one, and the pace of the rest, are what
    // the page's performance is measured by).
    static void frameDrawn();
    // The screen now running, by the name the automation gives it (tavrelPage.scene()), so a
    // page's checks wait for a screen rather than for a guessed time.
    static void sceneShown(const std::string& name);
    // Tells the page the run ended: it publishes the dump file (if any) and its title.
    static void finished(const char* dumpFile, int exitCode);
    // Leaves the page as the browser's back button does, past the page's own history entry:
    // the back key's answer on the title.
    static void leavePage();

    // Called by the page.
    static void deviceMotion(double x, double y, double z);
    // The browser's back button: false when the game answers it by leaving (on the title),
    // so the page lets the browser go back; otherwise the game hears its back key.
    static bool backButton();
    static void visibilityChanged(bool hidden);
};

}  // namespace platform
