package com.velko.qid;

public class AlertViewAndroid {
    public static String lastMessage;
    public static int lastId;

    public static Object createInstance() {
        Recorder.record("AlertViewAndroid.createInstance", "()Ljava/lang/Object;");
        return new AlertViewAndroid();
    }

    public static native void onClickCallback(int buttonType, int id);
    // The player pressed a button of the dialog shown last; the dialog reports it from its
    // own thread.
    public void press(int buttonType) throws InterruptedException {
        final int id = lastId;
        Recorder.onJavaThread(() -> onClickCallback(buttonType, id));
    }

    public void showAlertView(String title, String message, int buttonCount, String button1,
                              String button2, int id) {
        lastMessage = message + "|" + buttonCount + "|" + button1 + "|" + button2;
        lastId = id;
        Recorder.record("AlertViewAndroid.showAlertView",
                        "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
                        title, message, buttonCount, button1, button2, id);
    }
}
