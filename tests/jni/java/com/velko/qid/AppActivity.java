package com.velko.qid;

// Stands in for the activity: keeps what the native side sent.
public class AppActivity {
    public static String lastScreenName;
    public static String lastNotification;
    public static int lastNotificationDelay;
    public static int lastNotificationId;

    public static void sendScreenName(String name) { lastScreenName = name; }

    // A share of kind 1 has ended: the activity tells the native side.
    public static native void displaHintText();
    public static void finishHintShare() { displaHintText(); }

    public static void showLocalNotification(String text, int delay, int id) {
        lastNotification = text;
        lastNotificationDelay = delay;
        lastNotificationId = id;
    }
}
