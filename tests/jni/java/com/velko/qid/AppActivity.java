package com.velko.qid;

// Stands in for the activity: records what the native side sends.
public class AppActivity {
    public static String lastScreenName;

    public static void sendScreenName(String name) {
        lastScreenName = name;
        Recorder.record("AppActivity.sendScreenName", "(Ljava/lang/String;)V", name);
    }
    public static void metapsSendScreenName() {
        Recorder.record("AppActivity.metapsSendScreenName", "()V");
    }
    public static void sendTracker(String category, String action, String label) {
        Recorder.record("AppActivity.sendTracker", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                        category, action, label);
    }
    public static void showLocalNotification(String text, int delay, int id) {
        Recorder.record("AppActivity.showLocalNotification", "(Ljava/lang/String;II)V", text, delay, id);
    }
    public static void showShareAppList(String text, String url, String image, int kind) {
        Recorder.record("AppActivity.showShareAppList",
                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", text, url, image, kind);
    }
    public static void showWallAdcrops() {
        Recorder.record("AppActivity.showWallAdcrops", "()V");
    }

    // A share of kind 1 has ended: the activity tells the native side on its GL thread.
    public static native void displaHintText();
    public static void finishHintShare() { displaHintText(); }

    // The back key, as the activity's onBackPressed() hands it on from its UI thread.
    public static native void nativeBackPressed();
    public static void pressBack() { nativeBackPressed(); }

    // The activity is going away for good.
    public static native void nativeKill();
    public static void kill() { nativeKill(); }
}
