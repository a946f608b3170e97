/*
 * Builds web views for ad pages, sized from the banner type and the two widths kept in AppCommon,
 * and composes the page addresses from one shared host setting. The widths should be stored before
 * a view is created, because the size is worked out once during initialisation.
 */
#include "app/AdWebView.h"

#include "app/AppCommon.h"

#include "engine/core/Director.h"

namespace {

std::string& host() {
    static std::string adHost;
    return adHost;
}

constexpr float kDesignHeight = engine::Director::DESIGN_HEIGHT;

}  // namespace

AdWebView* AdWebView::create(BannerType type, const engine::Vec2&, const std::string& url) {
    auto* view = new AdWebView();
    return engine::autoreleaseOrDelete(view, view->initWithType(type, url));
}

bool AdWebView::initWithType(BannerType type, const std::string& url) {
    if (!WebView::init()) return false;
    bannerType_ = type;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* app = AppCommon::shareAppCommon();
    const engine::Size size = sizeFor(type, visible, app->getResolutionWidth(), app->getResolutionHEWidth());
    // An unknown type yields a zero size, and the view then keeps the content size it already had.
    if (size.width > 0.0f || size.height > 0.0f) setContentSize(size);
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // The size must be set before this line, which centres by it: a view 320 wide in a visible
    // width of 640 starts at x = 160.
    setPosition(engine::Vec2((visible.width - getContentSize().width) / 2.0f, 0.0f));
    if (!url.empty()) loadURL(url);
    return true;
}

engine::Size AdWebView::sizeFor(int type, const engine::Size& visible, float bannerWidth, float frameWidth) {
    // The ratio is the share of the screen width that the banner covers. With B = 640, F = 1280
    // and a visible width of 640, it is 0.5: a banner is 320 wide, a half icon 160 and a rectangle
    // 0.5 * 600 = 300.
    const float ratio = frameWidth > 0.0f ? bannerWidth / frameWidth : 1.0f;
    const float vw = visible.width;
    const float vh = visible.height;
    switch (type) {
    case kBanner: return engine::Size(ratio * vw, 100.0f * vh / kDesignHeight);
    case kIcon: return engine::Size(ratio * vw, 150.0f * vh / kDesignHeight);
    case kHalfIcon: return engine::Size(0.5f * ratio * vw, 150.0f * vh / kDesignHeight);
    case kRectangle: return engine::Size(ratio * (vw - 40.0f), 500.0f * vh / kDesignHeight);
    default: return engine::Size(0.0f, 0.0f);
    }
}

void AdWebView::pageReload() { reload(); }

void AdWebView::setAdHost(const std::string& adHost) {
    // The folder constants begin with a slash, so trailing ones are dropped here to avoid doubling
    // them.
    std::string trimmed = adHost;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    host() = trimmed;
}

const std::string& AdWebView::adHost() { return host(); }

std::string AdWebView::bannerUrl(const std::string& page) { return host() + kBannerFolder + page; }

std::string AdWebView::iconUrl(const std::string& page) { return host() + kIconFolder + page; }
