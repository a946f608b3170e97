package com.velko.qid;

// The share sheet reports the end of a share from its own thread.
public class ShareUtils {
    public static native void shareEndTwitter();
    public static native void shareEndFaceBook();
    public static void finishTwitter() throws InterruptedException {
        Recorder.onJavaThread(ShareUtils::shareEndTwitter);
    }
    public static void finishFaceBook() throws InterruptedException {
        Recorder.onJavaThread(ShareUtils::shareEndFaceBook);
    }
}
