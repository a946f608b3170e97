/*
 * Keeps one bridge for the whole process and falls back to a do-nothing base object while none is
 * installed.
 */
#include "AdSdkBridge.h"

namespace java {

namespace {

std::shared_ptr<AdSdkBridge>& installedBridge() {
    static std::shared_ptr<AdSdkBridge> bridge;
    return bridge;
}

}  // namespace

// Ask again for each use: install() drops its hold on the previous bridge, so a kept reference may
// outlive it.
AdSdkBridge& AdSdkBridge::instance() {
    static AdSdkBridge noSdk;
    const auto& bridge = installedBridge();
    return bridge ? *bridge : noSdk;
}

void AdSdkBridge::install(std::shared_ptr<AdSdkBridge> bridge) { installedBridge() = std::move(bridge); }

void AdSdkBridge::registerSpotFullScreen(const std::string&, const std::string&, const std::string&) {}
void AdSdkBridge::addObserver(int, const std::string&, std::function<void()>) {}
void AdSdkBridge::show(const std::string&) {}
void AdSdkBridge::createNADInterstitial(const std::string&, const std::string&) {}
void AdSdkBridge::showNADInterstitialView(const std::string&) {}

}  // namespace java
