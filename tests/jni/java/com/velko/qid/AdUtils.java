package com.velko.qid;

public class AdUtils {
    public static boolean showUnityAdsMovie() { return true; }
    public static int getBannerWidth() { return 720; }
    public static void initAd() { throw new IllegalStateException("the ad SDK is not ready"); }
}
