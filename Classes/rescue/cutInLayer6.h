#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}
class cutInLayer6Delegate;

// The fly-by: the mechanic's flying machine comes out of the distance, swings round and
// races off to the right while the pilot standing on it loses his footing. About 1.7 s.
class cutInLayer6 : public engine::Layer {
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

    static cutInLayer6* create();
    bool init() override;

    void setDelegate(cutInLayer6Delegate* delegate) { delegate_ = delegate; }

    void createBackSprite();
    void sartRotateAnimation(float dt);
    void maskAniamtion(float dt);

private:
    void createFlyingMachine();
    void turnAway();
    void finishFlyBy();
    engine::Sprite* machineChild(int tag) const;

    cutInLayer6Delegate* delegate_ = nullptr;
};
