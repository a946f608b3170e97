package com.velko.qid;

public class ShareUtils {
    public static native void shareEndTwitter();
    public static native void shareEndFaceBook();
    public static void finishTwitter() { shareEndTwitter(); }
    public static void finishFaceBook() { shareEndFaceBook(); }
}
