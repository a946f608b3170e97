package com.velko.qid;

import java.util.ArrayList;
import java.util.List;

// Keeps every call the native side makes into the stand-ins, as
// "Class.method signature|arg|arg...", in the order they arrived.
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();

    private Recorder() {}

    public static synchronized void record(String method, String signature, Object... args) {
        StringBuilder entry = new StringBuilder(method).append(' ').append(signature);
        for (Object arg : args) entry.append('|').append(arg);
        calls.add(entry.toString());
    }

    // The calls so far, oldest first; the record starts empty again.
    public static synchronized String[] take() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    // Runs the call on a new Java thread and waits for it, as the SDKs and dialogs do.
    public static void onJavaThread(Runnable call) throws InterruptedException {
        Thread thread = new Thread(call, "java-callback");
        thread.start();
        thread.join();
    }
}
