#pragma once

#include "engine/core/Ref.h"

#include <string>

// Talks to the advertising: the interstitial SDKs (i-mobile, nend) directly and the offer
// walls and the banner width through the Java side. One instance exists after initAd; it is
// the i-mobile observer. Everything else is static.
class AdUtils : public engine::Ref {
public:
    static constexpr const char* kAdUtilsClass = "com/velko/qid/AdUtils";
    static constexpr const char* kActivityClass = "com/velko/qid/AppActivity";
    static constexpr int kFullScreenNotification = 1;
    static constexpr int kBannerWidthWithoutJava = 640;

    enum Wall {
        kWallAmoad = 0,
        kWallAdcrops = 1,
        kWallMTBurn = 2
    };
    enum Interstitial {
        kInterstitialImobile = 0,
        kInterstitialNend = 1,
        kInterstitialMTBurn = 2
    };

    // The publisher's SDK identifiers. They come from the settings of the installation,
    // never from the program; an empty or malformed one leaves its network unused.
    struct Identifiers {
        std::string imobilePublisherId;  // 5 digits
        std::string imobileMediaId;      // 6 digits
        std::string imobileSpotId;       // 6 digits
        std::string nendApiKey;          // 40 lowercase hexadecimal characters
        std::string nendSpotId;          // 6 digits
    };
    static void setIdentifiers(const Identifiers& identifiers);
    static bool imobileConfigured();
    static bool nendConfigured();
    // Whether each identifier has its form; false names nothing of the value.
    static bool isWellFormed(const Identifiers& identifiers, std::string& firstBadField);

    // At start-up: the observer instance, the SDKs' set-up, then the Java side's.
    static void initAd();
    static void initPlatform();
    static int getBannerWidth();
    static void showWall(int network);
    static void showAdInterstitial(int network);
    static void imobileCallBack(engine::Ref* sender);

    static AdUtils* instance() { return instance_; }

private:
    AdUtils() = default;
    static AdUtils* instance_;
};
