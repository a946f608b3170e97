#pragma once

#include "app/customEventLayer.h"

#include <vector>

namespace engine {
class Sprite;
}
class escapeStartLayerDelegate;

// The comic scene of about three seconds that opens a stage: the title caption drops in,
// one hero lands and cuts the rope, the other falls and recovers, and both run off. When it
// ends the delegate starts the countdown.
class escapeStartLayer : public customEventLayer {
public:
    enum Tag {
        kSecondLineTag = 0,
        kBackdropTag = 1,
        kChara2Tag = 2,
        kChara1Tag = 3,
        kChara1BodyTag = 4,
        kChara1HeadTag = 5,
        kChara1HandTag = 6,
        kKnifeFlashTag = 7,
        kChara2BodyTag = 8,
        kChara2ArmTag = 10,
    };

    static escapeStartLayer* create();
    bool init() override;

    void setDelegate(escapeStartLayerDelegate* delegate) { delegate_ = delegate; }

    void createOneMozi();
    void createTwoMozi();
    void createCharacter();
    void startOneMoziAnimation(float dt);
    void startTwoMoziAnimation(float dt);
    void startCharacterAnimation();
    void jumpToDown();
    void knifeDisplayAnimation(float dt);
    void chara2DownAnimation();
    void fadeOutAnimation(float dt);
    void startOneMoziFadeOutAnimation(float dt);
    void startTwoMoziFadeOutAnimation(float dt);
    void finishAnimation(float dt);

private:
    void rebuildChara2();
    void landChara2();
    void runOff();

    std::vector<engine::Sprite*> oneMozi_;
    std::vector<engine::Sprite*> twoMozi_;
    int oneMoziCount_ = 0;
    int twoMoziCount_ = 0;
    escapeStartLayerDelegate* delegate_ = nullptr;
};
