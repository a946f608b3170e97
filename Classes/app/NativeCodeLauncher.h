#pragma once

// The game's calls into the Java side of the app: analytics, local notifications, the
// share sheet and video ads. Only static operations; a method the Java side lacks is a
// silent no-op.
class NativeCodeLauncher {
public:
    static constexpr const char* kActivityClass = "com/velko/qid/AppActivity";
    static constexpr const char* kAdUtilsClass = "com/velko/qid/AdUtils";

    static void gaiScreenTracker(const char* name);
    static void gaiEventTracker(const char* category, const char* action, const char* label);
    static void gaiEventTrackerNotLabel(const char* category, const char* action);
    // Schedules reminder 1 (text1 after delay1 seconds) and reminder 2; the flag is not
    // passed on to the Java side.
    static void setLocalNotification(bool flag, const char* text1, int delay1, const char* text2, int delay2);
    // kind: 0 from the failure detail, 1 from the hint popup.
    static void showShareList(const char* text, const char* url, const char* image, int kind);
    // Plays a video ad; on success the music stops ("call_UnityAds") and the hint unlocks
    // ("share_end"), otherwise the player is told that no ad can be watched now.
    static void startAdMovie();
    // The configuration download brackets its request with these; nothing to show here.
    static void showAlertView();
    static void closeAlertView();

    // Binds the Java side's calls into native code (hint text, alert clicks, share ends, kill).
    static void installNativeEntryPoints();
};
