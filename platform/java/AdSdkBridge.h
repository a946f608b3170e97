#pragma once

#include <functional>
#include <memory>
#include <string>

// The interstitial SDKs the game calls directly (i-mobile and nend), not through Java
// methods of its own. This base class is a platform without those SDKs: every call is a
// no-op. A platform that has them (or the desktop, which records what was asked) derives
// from it and installs itself.
//
// The identifiers handed in are the publisher's own settings: an implementation passes them
// to its SDK and never writes them anywhere.
namespace java {

class AdSdkBridge {
public:
    virtual ~AdSdkBridge() = default;

    static AdSdkBridge& instance();
    // nullptr goes back to the no-op bridge.
    static void install(std::shared_ptr<AdSdkBridge> bridge);

    // i-mobile: register the full-screen spot, hear when an ad of it has finished, show it.
    virtual void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                        const std::string& spotId);
    virtual void addObserver(int notificationType, const std::string& spotId, std::function<void()> observer);
    virtual void show(const std::string& spotId);

    // nend: create the interstitial for the key and spot, show it.
    virtual void createNADInterstitial(const std::string& apiKey, const std::string& spotId);
    virtual void showNADInterstitialView(const std::string& spotId);
};

}  // namespace java
