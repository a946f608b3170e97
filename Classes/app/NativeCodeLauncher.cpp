/*
 * Carries calls both ways between the game and the Java side. Outgoing calls turn C strings into
 * Java arguments and invoke static methods of the activity or ad utilities class. Incoming ones
 * arrive through a table of entry points that is installed once at start-up and must be in place
 * before Java reports anything. Results reach the screens as custom events, as queued keys or
 * through AlertViewManager, and alert clicks and share endings are first posted to the engine's
 * main thread.
 */
#include "app/NativeCodeLauncher.h"

#include "JavaBridge.h"
#include "NativeEntryPoints.h"
#include "app/AlertViewManager.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/InputQueue.h"
#include "engine/ui/MessageBox.h"

#include <string>

namespace {

constexpr const char* kShareEndEvent = "share_end";
constexpr const char* kUnityAdsEvent = "call_UnityAds";

java::JavaBridge& bridge() { return java::JavaBridge::instance(); }

// A null C string from a caller becomes an empty Java string rather than a crash.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// Listeners run inside this call, on the calling thread; use dispatchShareEndLater when that may
// not be the engine's thread.
void dispatch(const char* event, void* userData) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, userData);
}

// The share-end payload is read by nobody, but it must stay valid after the posting
// thread has returned, hence static storage.
void dispatchShareEndLater(int* platform) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [platform] { dispatch(kShareEndEvent, platform); });
}

}  // namespace

void NativeCodeLauncher::gaiScreenTracker(const char* name) {
    bridge().callStaticVoid(kActivityClass, "sendScreenName", "(Ljava/lang/String;)V", {text(name)});
    bridge().callStaticVoid(kActivityClass, "metapsSendScreenName", "()V");
}

void NativeCodeLauncher::gaiEventTracker(const char* category, const char* action, const char* label) {
    bridge().callStaticVoid(kActivityClass, "sendTracker", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                            {text(category), text(action), text(label)});
}

// The label is sent as an empty string because the Java method takes three arguments.
void NativeCodeLauncher::gaiEventTrackerNotLabel(const char* category, const char* action) {
    gaiEventTracker(category, action, "");
}

// The leading flag is ignored, so both notifications are requested on each call. The final
// arguments, 1 and 2, tell the two requests apart.
void NativeCodeLauncher::setLocalNotification(bool, const char* text1, int delay1, const char* text2, int delay2) {
    constexpr const char* signature = "(Ljava/lang/String;II)V";
    bridge().callStaticVoid(kActivityClass, "showLocalNotification", signature, {text(text1), delay1, 1});
    bridge().callStaticVoid(kActivityClass, "showLocalNotification", signature, {text(text2), delay2, 2});
}

void NativeCodeLauncher::showShareList(const char* shareText, const char* url, const char* image, int kind) {
    bridge().callStaticVoid(kActivityClass, "showShareAppList",
                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                            {text(shareText), text(url), text(image), kind});
}

// A Java side without the method has no video ads at all: nothing to say to the player, as
// with every other missing method.
void NativeCodeLauncher::startAdMovie() {
    constexpr const char* method = "showUnityAdsMovie";
    if (!bridge().hasStaticMethod(kAdUtilsClass, method, "()Z")) return;
    // True sends both events at once, the video event before the share-end one, so listeners of
    // either are told. False means no video could be shown, and the player gets a message instead
    // of an event.
    if (bridge().callStaticBool(kAdUtilsClass, method, "()Z")) {
        dispatch(kUnityAdsEvent, nullptr);
        dispatch(kShareEndEvent, nullptr);
        return;
    }
    engine::MessageBox("現在CMが視聴できません。", "エラー");
}

void NativeCodeLauncher::showAlertView() {}

void NativeCodeLauncher::closeAlertView() {}

void NativeCodeLauncher::installNativeEntryPoints() {
    // Static storage gives each platform an address that outlives the callbacks, and lets the
    // lambdas below use these variables without capturing them.
    static int twitter = 0;
    static int facebook = 1;
    java::NativeEntryPoints entries;
    entries.displayHintText = [] { dispatch(kShareEndEvent, nullptr); };
    entries.kill = [] {
        // The background handler runs before the director is ended, so its work is done while the
        // engine is still up. The application pointer may be null, and then just the director is
        // ended.
        if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
        engine::Director::getInstance()->end();
    };
    // The input queue takes keys from any thread; the screens hear it at the next frame.
    entries.backPressed = [] {
        engine::InputQueue* input = engine::Director::getInstance()->getInputQueue();
        // A press and a release are pushed as a pair, because a single back report has to look
        // like a complete keystroke.
        input->pushKey(engine::KeyCode::KEY_BACK, true);
        input->pushKey(engine::KeyCode::KEY_BACK, false);
    };
    entries.alertClicked = [](int buttonType, int id) {
        // The click is passed on by value and handled on the engine's thread, which
        // onClickCallback requires, since it changes the callback map and runs game code. An id of
        // -1, from an alert without a callback, is dropped there.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([buttonType, id] {
            AlertViewManager::getInstance()->onClickCallback(static_cast<AlertViewManager::ButtonType>(buttonType), id);
        });
    };
    entries.shareEndTwitter = [] { dispatchShareEndLater(&twitter); };
    entries.shareEndFaceBook = [] { dispatchShareEndLater(&facebook); };
    java::installNativeEntryPoints(std::move(entries));
}
