#include "AdManager.h"

AdManager* AdManager::getInstance() {
    // Lives until the process ends, like the networks' own state would.
    static AdManager* instance = new AdManager();
    return instance;
}

void AdManager::showWall() { requests_.emplace_back(kWallRequest); }

void AdManager::showInterstitial() { requests_.emplace_back(kInterstitialRequest); }
