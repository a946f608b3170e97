#pragma once

#include "engine/ui/WebView.h"

#include <string>

// A page of the ad web host in a web view: banners, icon pages and the stage select's
// rectangle. The size follows the banner type and the device's widths; the view sits
// centred on the bottom edge until its scene moves it.
class AdWebView : public engine::ui::WebView {
public:
    enum BannerType : int {
        kBanner = 1,
        kIcon = 2,
        kHalfIcon = 3,
        kRectangle = 4
    };

    // Page folders on the ad web host.
    static constexpr const char* kBannerFolder = "/gr_ads/ads/and_tavrel/";
    static constexpr const char* kIconFolder = "/gr_ads/icon_ads/and_tavrel/";
    // Scenes put their page views this high, above everything they draw.
    static constexpr int kZOrder = 1000;

    // position is not used: the view is placed by its size (see above).
    static AdWebView* create(BannerType type, const engine::Vec2& position, const std::string& url);
    bool initWithType(BannerType type, const std::string& url);

    void pageReload();
    BannerType getBannerType() const { return bannerType_; }
    std::string getDescription() const override { return "AdWebView"; }

    // The size a view of the type takes for a visible size, the banner width B reported by
    // the Java side and the frame width F (both device pixels). An unknown type gives a
    // zero size; a frame width of 0 or less counts as B, as on a device whose banner spans it.
    static engine::Size sizeFor(int type, const engine::Size& visible, float bannerWidth, float frameWidth);

    // Where the pages come from: the ad web host as a URL ("https://host", or a file://
    // folder). A setting of the installation, empty until one is given.
    static void setAdHost(const std::string& host);
    static const std::string& adHost();
    static std::string bannerUrl(const std::string& page);
    static std::string iconUrl(const std::string& page);

private:
    BannerType bannerType_ = kBanner;
};
