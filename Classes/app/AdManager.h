#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Chooses the network of the full-screen advertising, the offer wall of more games and the
// interstitial, by the weights of the remote configuration, with the engine's shared random
// engine. Nothing is shown while the ads switch is off; the configuration sets the switch
// and the weights when it is applied, and every screen asks the switch here.
class AdManager {
public:
    static constexpr const char* kWallRequest = "wall";
    static constexpr const char* kInterstitialRequest = "interstitial";

    // What the wall and interstitial choices come to.
    enum class Network {
        None,
        AppliPromotion,
        Adcrops,
        MTBurn,
        Nend,
        Imobile
    };

    struct Weights {
        int nend = 0;
        int imobile = 0;
        int popMtburn = 0;
        int amoad = 0;
        int adcrops = 0;
        int wallMtburn = 0;
    };

    static AdManager* getInstance();

    void setWeights(const Weights& weights) { weights_ = weights; }
    const Weights& weights() const { return weights_; }
    // The configuration's "enable": off until a configuration turns it on.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // What the platform's own side can show a player. Android's Java side has the offer
    // walls and the video ads (the defaults). A desktop window or a page has no ad network:
    // there a button that could only fail is not shown.
    struct PlatformAds {
        bool offerWalls = true;
        bool videoAds = true;
    };
    void setPlatformAds(const PlatformAds& ads) { platformAds_ = ads; }
    const PlatformAds& platformAds() const { return platformAds_; }

    // The offer wall (the game-over screen's more-games button) and the interstitial (a
    // game-over screen after a skipped rescue): each draws its network and shows it.
    void showWall();
    void showInterstitial();

    // The draws alone, for given weights; a negative weight counts as 0 and weights that
    // sum to 0 choose nothing.
    static Network chooseWall(const Weights& weights);
    static Network chooseInterstitial(const Weights& weights);
    static const char* networkName(Network network);

    // Every request since launch (or since the last clear), oldest first, and the network
    // each one came to ("none" when ads are off or nothing could be chosen).
    const std::vector<std::string>& requests() const { return requests_; }
    const std::vector<Network>& chosen() const { return chosen_; }
    void clearRequests();

private:
    AdManager() = default;
    void remember(const char* request, Network network);

    Weights weights_;
    bool enabled_ = false;
    PlatformAds platformAds_;
    std::vector<std::string> requests_;
    std::vector<Network> chosen_;
};
