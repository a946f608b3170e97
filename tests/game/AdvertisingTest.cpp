/*
 * Checks how advertising picks a network by weight, which bridge the choice ends up on, and how
 * identifiers and banner sizes are judged. Calls leave by two recorders: bridge_ holds the Java
 * calls and sdk_ the SDK calls, and the tests compare these logs with what they expect.
 * Identifiers, weights and the installed SDK bridge are shared by the whole process, so the
 * fixture sets them up and clears them around each of its tests.
 */
#include "app/AdManager.h"
#include "app/AdUtils.h"
#include "app/AdWebView.h"

#include "RescueFixture.h"

#include "AdSdkBridge.h"
#include "DesktopAdSdkBridge.h"
#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using Network = AdManager::Network;

// A complete, well-formed set: i-mobile takes the first three values, nend the 40-character key
// and the last one.
const AdUtils::Identifiers kIdentifiers{"12345", "123456", "654321", std::string(40, 'a'), "111111"};

class AdvertisingTest : public RescueFixture {
protected:
    // The recorder goes in before a test can call initAd(), which would otherwise register with
    // whatever bridge was there. The fixed seed makes the weighted draws repeat from run to run.
    void SetUp() override {
        RescueFixture::SetUp();
        sdk_ = std::make_shared<java::DesktopAdSdkBridge>();
        java::AdSdkBridge::install(sdk_);
        AdUtils::setIdentifiers(kIdentifiers);
        engine::Random::getInstance().seed(engine::Random::DEFAULT_SEED);
    }
    // Undoes SetUp in reverse, the base fixture last. Weights are cleared too, since the AdManager
    // singleton would carry them into the next test.
    void TearDown() override {
        java::AdSdkBridge::install(nullptr);
        AdUtils::setIdentifiers({});
        AdManager::getInstance()->setWeights({});
        RescueFixture::TearDown();
    }
    // Joins each call to one string such as "com/velko/qid/AdUtils.initAd()V", so that a wrong
    // class, method or signature fails the same comparison.
    std::vector<std::string> javaMethods() const {
        std::vector<std::string> methods;
        for (const auto& call : bridge_->calls())
            methods.push_back(call.className + "." + call.method + call.signature);
        return methods;
    }

    // The same object that is installed as the bridge; the test holds on to it to read the
    // recorded calls.
    std::shared_ptr<java::DesktopAdSdkBridge> sdk_;
};

// Every network each weight set can come to over many seeded draws.
std::set<Network> reachable(Network (*choose)(const AdManager::Weights&), const AdManager::Weights& weights) {
    std::set<Network> seen;
    // 300 draws make a missed network practically impossible: with three equal weights, the chance
    // of not seeing a given one is (2/3)^300.
    for (int i = 0; i < 300; ++i) seen.insert(choose(weights));
    return seen;
}

TEST_F(AdvertisingTest, WeightsDecideTheNetwork) {
    struct Case {
        const char* name;
        bool wall;
        AdManager::Weights weights;  // nend, imobile, pop mtburn, amoad, adcrops, wall mtburn
        std::set<Network> networks;
    };
    // A wall looks at the last three weights and an interstitial at the first three. That is why
    // {9, 9, 9, 0, -1, 0} gives a wall nothing to choose. In the row with -5 and 2, a plain sum
    // would be -3; counting -5 as 0 leaves adcrops with the whole weight.
    const Case cases[] = {
        {"wall only AppliPromotion", true, {0, 0, 0, 1, 0, 0}, {Network::AppliPromotion}},
        {"wall only MTBurn", true, {0, 0, 0, 0, 0, 3}, {Network::MTBurn}},
        {"wall adcrops and MTBurn", true, {0, 0, 0, 0, 1, 1}, {Network::Adcrops, Network::MTBurn}},
        {"wall all three", true, {0, 0, 0, 1, 1, 1}, {Network::AppliPromotion, Network::Adcrops, Network::MTBurn}},
        {"negative weights count as 0", true, {0, 0, 0, -5, 2, 0}, {Network::Adcrops}},
        {"a zero sum chooses nothing", true, {9, 9, 9, 0, -1, 0}, {Network::None}},
        {"interstitial only i-mobile", false, {0, 1, 0, 0, 0, 0}, {Network::Imobile}},
        {"interstitial nend and MTBurn", false, {2, 0, 2, 0, 0, 0}, {Network::Nend, Network::MTBurn}},
        {"interstitial zero sum", false, {0, 0, 0, 1, 1, 1}, {Network::None}},
        {"sums beyond the int range",
         false,
         {INT_MAX, INT_MAX, INT_MAX, 0, 0, 0},
         {Network::Nend, Network::Imobile, Network::MTBurn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reachable(c.wall ? &AdManager::chooseWall : &AdManager::chooseInterstitial, c.weights), c.networks);
    }
}

TEST_F(AdvertisingTest, WallsAndInterstitialsReachTheirNetworksOnlyWhileAdsAreOn) {
    auto* ads = AdManager::getInstance();
    useConfiguration({}, {}, false);
    // Both kinds have a network with weight here, so the None results below come from the switch
    // and not from a zero sum.
    ads->setWeights({1, 0, 0, 1, 0, 0});
    ads->showWall();
    ads->showInterstitial();
    EXPECT_TRUE(bridge_->calls().empty());
    EXPECT_TRUE(sdk_->calls().empty());
    EXPECT_EQ(ads->chosen(), (std::vector<Network>{Network::None, Network::None}));

    useConfiguration({}, {}, true);  // loading hands the configuration's weights over
    // The non-null string names the expected call and also decides whether a wall or an
    // interstitial is shown. Each row gives weight to one network, so the draw has a single
    // outcome.
    const struct {
        AdManager::Weights weights;
        const char* javaCall;
        const char* sdkCall;
    } cases[] = {
        {{0, 0, 0, 1, 0, 0}, "com/velko/qid/AdUtils.showWallAmoad()V", nullptr},
        {{0, 0, 0, 0, 1, 0}, "com/velko/qid/AppActivity.showWallAdcrops()V", nullptr},
        {{0, 0, 0, 0, 0, 1}, "com/velko/qid/AdUtils.showWallMTBurn()V", nullptr},
        {{0, 1, 0, 0, 0, 0}, nullptr, "imobile.show"},
        {{1, 0, 0, 0, 0, 0}, nullptr, "nend.showNADInterstitialView"},
        {{0, 0, 1, 0, 0, 0}, nullptr, "imobile.show"},  // MTBurn shows the i-mobile interstitial
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.javaCall ? c.javaCall : c.sdkCall);
        // Set inside the loop, after the configuration was loaded, because loading replaces the
        // weights.
        ads->setWeights(c.weights);
        const size_t javaBefore = bridge_->calls().size();
        const size_t sdkBefore = sdk_->calls().size();
        if (c.javaCall)
            ads->showWall();
        else
            ads->showInterstitial();
        if (c.javaCall) {
            // Exactly one new call is required. The assertion also stops the test before back()
            // could read an empty list.
            ASSERT_EQ(bridge_->calls().size(), javaBefore + 1);
            EXPECT_EQ(javaMethods().back(), c.javaCall);
        } else {
            ASSERT_EQ(sdk_->calls().size(), sdkBefore + 1);
            EXPECT_EQ(sdk_->calls().back(), c.sdkCall);
        }
    }
}

TEST_F(AdvertisingTest, StartUpSetsUpTheNetworksThatHaveTheirIdentifiers) {
    AdUtils::initAd();
    EXPECT_EQ(sdk_->calls(), (std::vector<std::string>{"imobile.registerSpotFullScreen", "imobile.addObserver",
                                                       "nend.createNADInterstitial"}));
    EXPECT_EQ(javaMethods(), std::vector<std::string>{"com/velko/qid/AdUtils.initAd()V"});
    EXPECT_EQ(app()->getResolutionWidth(), 640.0f) << "no getBannerWidth on the desktop counts as 640";

    AdUtils::setIdentifiers({"12345", "123456", "", "", "111111"});
    // A new recorder starts with an empty log, so the calls of the first initAd() can't be
    // mistaken for calls of the second.
    sdk_ = std::make_shared<java::DesktopAdSdkBridge>();
    java::AdSdkBridge::install(sdk_);
    AdUtils::initAd();
    EXPECT_TRUE(sdk_->calls().empty()) << "a network without all its identifiers stays off";
    // Asking for the interstitial directly must not get round the missing identifiers either.
    AdUtils::showAdInterstitial(AdUtils::kInterstitialImobile);
    EXPECT_TRUE(sdk_->calls().empty());
}

// An empty value means the network is not set up and passes, so a wholly empty set is well formed.
// A value that is present must fit its form: "1234" is a digit short of the accepted "12345", and
// the key is refused in capitals or with 39 characters.
TEST(AdIdentifiers, KeepTheFormOfTheirNetworks) {
    const struct {
        AdUtils::Identifiers ids;
        const char* badField;
    } cases[] = {
        {kIdentifiers, ""},
        {{}, ""},
        {{"1234", "", "", "", ""}, "imobile_publisher_id"},
        {{"12345", "12345a", "", "", ""}, "imobile_media_id"},
        {{"", "", "", std::string(40, 'A'), ""}, "nend_api_key"},
        {{"", "", "", std::string(39, 'f'), ""}, "nend_api_key"},
        {{"", "", "", "", "1234567"}, "nend_spot_id"},
    };
    for (const auto& c : cases) {
        // Declared anew for each row, so a name left by a refused set can't show up in the next
        // one.
        std::string bad;
        EXPECT_EQ(AdUtils::isWellFormed(c.ids, bad), std::string(c.badField).empty()) << c.badField;
        EXPECT_EQ(bad, c.badField);
    }
}

TEST_F(AdvertisingTest, PageViewsTakeTheSizeOfTheirBannerType) {
    const engine::Size visible(640.0f, 1136.0f);
    // Only type 1 is seen to scale with banner / frame: 640 * 720 / 1080 is about 426.67. An
    // unlisted type such as 5 gets an empty size, and a frame of 0 leaves the full width instead
    // of dividing by it.
    const struct {
        int type;
        float banner;
        float frame;
        engine::Size size;
    } cases[] = {
        {1, 640, 640, {640, 100}},
        {2, 640, 640, {640, 150}},
        {3, 640, 640, {320, 150}},
        {4, 640, 640, {600, 500}},
        {1, 720, 1080, {640.0f * 720 / 1080, 100}},
        {4, 1080, 1080, {600, 500}},
        {5, 640, 640, {0, 0}},
        {2, 640, 0, {640, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " B " + std::to_string(c.banner) + " F " +
                     std::to_string(c.frame));
        const engine::Size size = AdWebView::sizeFor(c.type, visible, c.banner, c.frame);
        EXPECT_FLOAT_EQ(size.width, c.size.width);
        EXPECT_FLOAT_EQ(size.height, c.size.height);
    }

    app()->setResolutionWidth(640.0f);
    app()->setResolutionHEWidth(640.0f);
    AdWebView::setAdHost("https://ads.example/");
    // The position passed in is deliberately off: the view must end up at x = (640 - 320) / 2 =
    // 160, y = 0, whatever the caller gives.
    auto* view = AdWebView::create(AdWebView::kHalfIcon, engine::Vec2(99.0f, 99.0f), AdWebView::iconUrl("x.html"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getURL(), "https://ads.example/gr_ads/icon_ads/and_tavrel/x.html");
    EXPECT_EQ(view->getBoundingBox().origin, engine::Vec2(160.0f, 0.0f)) << "centred on the bottom edge";
    // The host is static and TearDown does not touch it, so it is cleared here.
    AdWebView::setAdHost("");
}

}  // namespace
