#pragma once

#include <string>
#include <vector>

// Where the game asks for full-screen advertising: the offer wall of more games and the
// interstitial. Choosing a network and talking to the ad SDKs is not wired in yet, so each
// request is only kept, in order, for the game's own checks.
class AdManager {
public:
    static constexpr const char* kWallRequest = "wall";
    static constexpr const char* kInterstitialRequest = "interstitial";

    static AdManager* getInstance();

    void showWall();
    void showInterstitial();

    // Every request since launch (or since the last clear), oldest first.
    const std::vector<std::string>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

private:
    AdManager() = default;

    std::vector<std::string> requests_;
};
