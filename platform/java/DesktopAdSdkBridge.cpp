/*
 * Logs ad calls by name and plays out an ad's end: show runs the callbacks that addObserver stored
 * for the same spot before it returns.
 */
#include "DesktopAdSdkBridge.h"

namespace java {

void DesktopAdSdkBridge::registerSpotFullScreen(const std::string&, const std::string&, const std::string&) {
    calls_.emplace_back("imobile.registerSpotFullScreen");
}

void DesktopAdSdkBridge::addObserver(int, const std::string& spotId, std::function<void()> observer) {
    calls_.emplace_back("imobile.addObserver");
    // An empty function would throw when called, so it is logged but not stored.
    if (observer) observers_.emplace(spotId, std::move(observer));
}

void DesktopAdSdkBridge::show(const std::string& spotId) {
    calls_.emplace_back("imobile.show");
    // Copied first: an observer may register another one.
    std::vector<std::function<void()>> finished;
    const auto [first, last] = observers_.equal_range(spotId);
    for (auto it = first; it != last; ++it) finished.push_back(it->second);
    // They run in the order they were added and stay registered for the next show.
    for (const auto& observer : finished) observer();
}

void DesktopAdSdkBridge::createNADInterstitial(const std::string&, const std::string&) {
    calls_.emplace_back("nend.createNADInterstitial");
}

void DesktopAdSdkBridge::showNADInterstitialView(const std::string&) {
    calls_.emplace_back("nend.showNADInterstitialView");
}

}  // namespace java
