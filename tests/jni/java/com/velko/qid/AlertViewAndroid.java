package com.velko.qid;

public class AlertViewAndroid {
    public static String lastMessage;
    public static int lastId;

    public static Object createInstance() { return new AlertViewAndroid(); }

    public static native void onClickCallback(int buttonType, int id);
    // The player pressed a button of the dialog shown last.
    public void press(int buttonType) { onClickCallback(buttonType, lastId); }

    public void showAlertView(String title, String message, int buttonCount, String button1,
                              String button2, int id) {
        lastMessage = message + "|" + buttonCount + "|" + button1 + "|" + button2;
        lastId = id;
    }
}
