/*
 * Starts the ad SDKs and the Java ad side, and routes a wall or interstitial request to the one
 * that shows it. The identifiers are held in one static object that must be filled before initAd,
 * which reads them to register the SDK spots. They are read again when an interstitial is
 * requested, so a network without complete identifiers is skipped both times. The banner width
 * fetched at start-up goes into AppCommon, where AdWebView reads it for sizing.
 */
#include "app/AdUtils.h"

#include "app/AppCommon.h"

#include "AdSdkBridge.h"
#include "JavaBridge.h"
#include "NendInterstitialModule.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

AdUtils* AdUtils::instance_ = nullptr;

namespace {

AdUtils::Identifiers& identifiers() {
    static AdUtils::Identifiers ids;
    return ids;
}

bool digits(const std::string& text, size_t count) {
    // The size test rejects an empty text whenever count is above 0. The lambda takes unsigned
    // char because isdigit is undefined for negative values, which a plain char can hold.
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool lowerHex(const std::string& text, size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               // Upper-case A to F is refused, so a key pasted in capitals counts as malformed.
               return std::isdigit(c) != 0 || (c >= 'a' && c <= 'f');
           });
}

java::JavaBridge& bridge() { return java::JavaBridge::instance(); }

}  // namespace

// Empty fields pass here but fail imobileConfigured and nendConfigured: a fully empty set is well
// formed, yet neither network is used. The checks run in table order, so with several malformed
// fields the first in the table is reported. firstBadField is left untouched when the result is
// true.
bool AdUtils::isWellFormed(const Identifiers& ids, std::string& firstBadField) {
    const std::pair<const char*, bool> checks[] = {
        {"imobile_publisher_id", ids.imobilePublisherId.empty() || digits(ids.imobilePublisherId, 5)},
        {"imobile_media_id", ids.imobileMediaId.empty() || digits(ids.imobileMediaId, 6)},
        {"imobile_spot_id", ids.imobileSpotId.empty() || digits(ids.imobileSpotId, 6)},
        {"nend_api_key", ids.nendApiKey.empty() || lowerHex(ids.nendApiKey, 40)},
        {"nend_spot_id", ids.nendSpotId.empty() || digits(ids.nendSpotId, 6)},
    };
    for (const auto& [field, ok] : checks) {
        if (!ok) {
            firstBadField = field;
            return false;
        }
    }
    return true;
}

void AdUtils::setIdentifiers(const Identifiers& ids) { identifiers() = ids; }

// All three identifiers must be complete, since registration in initAd passes them together.
bool AdUtils::imobileConfigured() {
    const auto& ids = identifiers();
    return digits(ids.imobilePublisherId, 5) && digits(ids.imobileMediaId, 6) && digits(ids.imobileSpotId, 6);
}

bool AdUtils::nendConfigured() {
    const auto& ids = identifiers();
    return lowerHex(ids.nendApiKey, 40) && digits(ids.nendSpotId, 6);
}

void AdUtils::initAd() {
    // A repeated call keeps the existing instance, so pointers already given out as observer stay
    // valid.
    if (!instance_) instance_ = new AdUtils();  // kept for the life of the process
    auto& sdk = java::AdSdkBridge::instance();
    const auto& ids = identifiers();
    if (imobileConfigured()) {
        sdk.registerSpotFullScreen(ids.imobilePublisherId, ids.imobileMediaId, ids.imobileSpotId);
        // The lambda keeps a copy of the pointer, which stays good because the instance is not
        // deleted here.
        AdUtils* observer = instance_;
        sdk.addObserver(kFullScreenNotification, ids.imobileSpotId, [observer] { imobileCallBack(observer); });
    }
    if (nendConfigured()) NendInterstitialModule::createNADInterstitial(ids.nendApiKey, ids.nendSpotId);
    initPlatform();
}

void AdUtils::initPlatform() {
    bridge().callStaticVoid(kAdUtilsClass, "initAd", "()V");
    AppCommon::shareAppCommon()->setResolutionWidth(static_cast<float>(getBannerWidth()));
}

int AdUtils::getBannerWidth() {
    // Asking first separates a Java side without the method, which gets the fixed 640, from one
    // that reports a width of its own.
    if (!bridge().hasStaticMethod(kAdUtilsClass, "getBannerWidth", "()I")) return kBannerWidthWithoutJava;
    return bridge().callStaticInt(kAdUtilsClass, "getBannerWidth", "()I");
}

void AdUtils::showWall(int network) {
    switch (network) {
    case kWallAmoad:
        engine::log("show wall amoad");
        bridge().callStaticVoid(kAdUtilsClass, "showWallAmoad", "()V");
        break;
    case kWallAdcrops:
        engine::log("show wall adcrops");
        // This wall is started through the activity class, while the other two go through the ad
        // utilities class.
        bridge().callStaticVoid(kActivityClass, "showWallAdcrops", "()V");
        break;
    case kWallMTBurn:
        engine::log("show wall MTBurn");
        bridge().callStaticVoid(kAdUtilsClass, "showWallMTBurn", "()V");
        break;
    default: break;
    }
}

void AdUtils::showAdInterstitial(int network) {
    const auto& ids = identifiers();
    switch (network) {
    case kInterstitialImobile:
    case kInterstitialMTBurn:  // MTBurn has no interstitial of its own here: i-mobile's stands in
        // Without complete identifiers the request ends silently, and the caller gets no sign that
        // nothing was shown.
        if (imobileConfigured()) java::AdSdkBridge::instance().show(ids.imobileSpotId);
        break;
    case kInterstitialNend:
        if (nendConfigured()) NendInterstitialModule::showNADInterstitialView(ids.nendSpotId);
        break;
    default: break;
    }
}

void AdUtils::imobileCallBack(engine::Ref*) { engine::log("finish iMobile"); }
