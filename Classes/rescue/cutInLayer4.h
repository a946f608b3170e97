#pragma once

#include "engine/core/Vector.h"
#include "rescue/cutInScene.h"

namespace engine {
class Sprite;
}

// Out of the sea: the craft bobs in the rolling waves for a second, then rises while the
// waves sink out of sight. About 1.7 s, depending on the waves' height.
class cutInLayer4 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kContainerTag = 1,
        kCharacterTag = 2,
        kWaveTag = 3,
        kSprayTag = 4
    };
    // The character's bobbing, stopped when it rises.
    static constexpr int kBobActionTag = 100;

    cutInLayer4();
    static cutInLayer4* create();
    bool init() override;

    void createBackSprite();
    // One fixed step per call, whatever the time scale: the waves roll, or sink once rising.
    void moveWave(float dt);
    void riseUpAction(float dt);
    void finishAnimation(float dt);

    const engine::Vector<engine::Sprite*>& getWaveSprites() const { return waveSprites; }
    bool isFinishAnimationScheduled() const { return isFinishScheduled; }

private:
    void rollWave(engine::Sprite* wave);
    void sinkWave(engine::Sprite* wave);

    engine::Vector<engine::Sprite*> waveSprites;
    bool isRising = false;
    bool isFinishScheduled = false;
};
