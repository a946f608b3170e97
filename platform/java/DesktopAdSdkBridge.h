#pragma once

#include "AdSdkBridge.h"

#include <map>
#include <string>
#include <vector>

namespace java {

// The interstitial SDKs on a desktop: nothing is shown; every call is kept by name, in
// order ("imobile.show", "nend.createNADInterstitial" ...), without the identifiers it
// carried. An i-mobile ad that is shown finishes at once, so its observers hear of it.
class DesktopAdSdkBridge : public AdSdkBridge {
public:
    const std::vector<std::string>& calls() const { return calls_; }

    void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                const std::string& spotId) override;
    void addObserver(int notificationType, const std::string& spotId, std::function<void()> observer) override;
    void show(const std::string& spotId) override;
    void createNADInterstitial(const std::string& apiKey, const std::string& spotId) override;
    void showNADInterstitialView(const std::string& spotId) override;

private:
    std::vector<std::string> calls_;
    std::multimap<std::string, std::function<void()>> observers_;
};

}  // namespace java
