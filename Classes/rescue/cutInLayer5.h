#pragma once

#include "engine/core/Vector.h"
#include "rescue/cutInScene.h"

namespace engine {
class Sprite;
}

// The climb: the craft shoots up out of the sea past the scrolling castle while an evening
// glow fades in, then the pilot races through the clouds shouting three balloons.
// About 4.6 s.
class cutInLayer5 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kMountainTag = 1,
        kCastleTag = 2,
        kWaveTag = 3,
        kCastleGradationTag = 4,
        kBackGradationTag = 5,
        kLineTag = 6,
        kCloudGroupTag = 7,
        kCharacterTag = 8,  // the craft, later the pilot in the cloud group
        kMouthTag = 9,      // in the cloud group
        kMaskTag = 10,
        kBalloonTag = 11,
        kSprayTag = 12,
    };
    static constexpr uint8_t kMaskHigh = 200;
    static constexpr uint8_t kMaskLow = 180;

    cutInLayer5();
    static cutInLayer5* create();
    bool init() override;

    void createBackSprite();
    void startRiseUpAnimation();
    void startGradationAnimation(float dt);
    // Fixed steps per frame: the castles and the mountain scroll, the glow fades in.
    void update(float dt) override;
    void startCloudAnimation();
    void removeSeaObject();
    // One fixed step per call: the speed lines race down.
    void cloudAnimation(float dt);
    void popUpFirstBalloon();
    void showSecondBalloonLine(float dt);
    void showThirdBalloonLine(float dt);
    void finishAnimation(float dt);
    void flickerMask(float dt);

    bool isGradationRunning() const { return isGradationStarted; }

private:
    void scrollCastles();
    void stepGradation();
    void addSpeedLine(engine::Vector<engine::Sprite*>& lines, const engine::Vec2& position);
    engine::Node* cloudGroupChild(int tag) const;

    engine::Vector<engine::Sprite*> castleSprites;
    engine::Vector<engine::Sprite*> leftLineSprites;
    engine::Vector<engine::Sprite*> rightLineSprites;
    bool isGradationStarted = false;
};
