#pragma once

#include <string>

// The nend SDK's interstitial, as the game calls it; forwards to the installed AdSdkBridge.
class NendInterstitialModule {
public:
    static void createNADInterstitial(const std::string& apiKey, const std::string& spotId);
    static void showNADInterstitialView(const std::string& spotId);
};
