#pragma once

#include "rescue/cutInScene.h"

namespace engine {
class Sprite;
}

// The fly-by: the mechanic's flying machine comes out of the distance, swings round and
// races off to the right while the pilot standing on it loses his footing. About 1.7 s.
class cutInLayer6 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kMountainTag = 1,
        kMachineTag = 2,
        kLegTag = 3,
        kFigureTag = 4,
        kMaskTag = 6
    };
    static constexpr uint8_t kMaskHigh = 200;
    static constexpr uint8_t kMaskLow = 180;

    cutInLayer6();
    static cutInLayer6* create();
    bool init() override;

    void createBackSprite();
    void startRotateAnimation(float dt);
    void flickerMask(float dt);

private:
    void createFlyingMachine();
    void turnAway();
    void finishFlyBy();
    engine::Sprite* machineChild(int tag) const;
};
