/*
 * Passes both interstitial calls straight on to the current AdSdkBridge, fetched anew each time,
 * and keeps no state.
 */
#include "NendInterstitialModule.h"

#include "AdSdkBridge.h"

void NendInterstitialModule::createNADInterstitial(const std::string& apiKey, const std::string& spotId) {
    java::AdSdkBridge::instance().createNADInterstitial(apiKey, spotId);
}

void NendInterstitialModule::showNADInterstitialView(const std::string& spotId) {
    java::AdSdkBridge::instance().showNADInterstitialView(spotId);
}
