/*
 * Picks an ad network by weighted random draw and hands the pick to AdUtils to be shown. A show
 * request tests the enabled switch, draws from the stored weights, records the request with its
 * result, and last starts the wall or interstitial. The static choosers share one draw helper and
 * touch no member state, though a draw advances the engine's shared random generator. Request
 * names and chosen networks sit in two parallel lists that must grow and be cleared together.
 */
#include "app/AdManager.h"

#include "app/AdUtils.h"

#include "engine/core/Log.h"
#include "engine/services/Random.h"

#include <algorithm>
#include <climits>

namespace {

// Widening to 64 bits lets choose add three weights without overflow, and raising negatives to 0
// keeps a negative weight from eating into the others' share.
int64_t counted(int weight) { return std::max(weight, 0); }

// A uniform draw from 1 to total (total >= 1). Sums of three ints can pass INT_MAX, so the
// draw is made in 64 bits; within the int range it is the engine's own nextInt.
int64_t drawUpTo(int64_t total) {
    auto& random = engine::Random::getInstance();
    if (total <= INT_MAX) return random.nextInt(1, static_cast<int>(total));
    const uint64_t span = static_cast<uint64_t>(total);
    // The limit is a multiple of span, and draws at or above it are repeated, so the remainder
    // favours no value. In miniature, with draws from 0 to 7 and span 3, the limit is 7 - 1 = 6: 6
    // and 7 are redrawn, and each remainder keeps two draws.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t draw = 0;
    do {
        draw = (static_cast<uint64_t>(random.nextUInt32()) << 32) | random.nextUInt32();
    } while (draw >= limit);
    return static_cast<int64_t>(draw % span) + 1;
}

// The first network when a draw over all three falls within its weight; otherwise a second
// draw between the other two.
AdManager::Network choose(int64_t first, int64_t second, int64_t third, AdManager::Network firstNetwork,
                          AdManager::Network secondNetwork, AdManager::Network thirdNetwork) {
    const int64_t total = first + second + third;
    if (total <= 0) return AdManager::Network::None;
    // Draws start at 1, so a first weight of 0 can never win. With weights 50, 30 and 20, a draw
    // of 1 to 50 out of 100 takes the first network.
    if (drawUpTo(total) <= first) return firstNetwork;
    // Getting here means the first draw exceeded first, so second + third is at least 1, as
    // drawUpTo requires. With 50, 30 and 20 this draws from 1 to 50 and gives the second network
    // 30 of them, which is 30% overall.
    return drawUpTo(second + third) <= second ? secondNetwork : thirdNetwork;
}

}  // namespace

AdManager* AdManager::getInstance() {
    // Lives until the process ends, like the networks' own state.
    static AdManager* instance = new AdManager();
    return instance;
}

AdManager::Network AdManager::chooseWall(const Weights& w) {
    return choose(counted(w.amoad), counted(w.adcrops), counted(w.wallMtburn), Network::AppliPromotion,
                  Network::Adcrops, Network::MTBurn);
}

AdManager::Network AdManager::chooseInterstitial(const Weights& w) {
    return choose(counted(w.imobile), counted(w.nend), counted(w.popMtburn), Network::Imobile, Network::Nend,
                  Network::MTBurn);
}

const char* AdManager::networkName(Network network) {
    switch (network) {
    case Network::AppliPromotion: return "AppliPromotion";
    case Network::Adcrops: return "adcrops";
    case Network::MTBurn: return "MTBurn";
    case Network::Nend: return "Nend";
    case Network::Imobile: return "Imobile";
    case Network::None: break;
    }
    return "none";
}

void AdManager::showWall() {
    // A request made while ads are off is still recorded, as None, and uses up no random number.
    if (!enabled_) return remember(kWallRequest, Network::None);
    const Network network = chooseWall(weights_);
    remember(kWallRequest, network);
    switch (network) {
    case Network::AppliPromotion:
        engine::log("ウォール広告 : AppliPromotion");
        AdUtils::showWall(AdUtils::kWallAmoad);
        break;
    case Network::Adcrops:
        engine::log("ウォール広告 : adcrops");
        AdUtils::showWall(AdUtils::kWallAdcrops);
        break;
    case Network::MTBurn:
        engine::log("ウォール広告 : MTBurn");
        AdUtils::showWall(AdUtils::kWallMTBurn);
        break;
    default: break;
    }
}

void AdManager::showInterstitial() {
    if (!enabled_) return remember(kInterstitialRequest, Network::None);
    const Network network = chooseInterstitial(weights_);
    remember(kInterstitialRequest, network);
    switch (network) {
    case Network::Imobile:
        engine::log("インターステシャル広告 : Imobile");
        AdUtils::showAdInterstitial(AdUtils::kInterstitialImobile);
        break;
    case Network::Nend:
        engine::log("インターステシャル広告 : Nend");
        AdUtils::showAdInterstitial(AdUtils::kInterstitialNend);
        break;
    case Network::MTBurn:
        engine::log("インターステシャル広告 : MTBurn");
        AdUtils::showAdInterstitial(AdUtils::kInterstitialMTBurn);
        break;
    default: break;
    }
}

void AdManager::remember(const char* request, Network network) {
    requests_.emplace_back(request);
    chosen_.push_back(network);
}

void AdManager::clearRequests() {
    requests_.clear();
    chosen_.clear();
}
