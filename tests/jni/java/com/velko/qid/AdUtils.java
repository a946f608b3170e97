package com.velko.qid;

public class AdUtils {
    public static boolean videoAvailable = true;

    public static void initAd() { Recorder.record("AdUtils.initAd", "()V"); }
    public static int getBannerWidth() {
        Recorder.record("AdUtils.getBannerWidth", "()I");
        return 720;
    }
    public static boolean showUnityAdsMovie() {
        Recorder.record("AdUtils.showUnityAdsMovie", "()Z");
        return videoAvailable;
    }
    public static void showWallAmoad() { Recorder.record("AdUtils.showWallAmoad", "()V"); }
    public static void showWallMTBurn() { Recorder.record("AdUtils.showWallMTBurn", "()V"); }

    // An SDK that is not ready throws.
    public static void failNow() { throw new IllegalStateException("the ad SDK is not ready"); }
}
