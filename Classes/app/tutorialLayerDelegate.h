#pragma once

// How the tutorial overlay asks its owner to take it away.
class tutorialLayerDelegate {
public:
    virtual ~tutorialLayerDelegate() = default;
    virtual void destroyTutorialLayer() = 0;
};
