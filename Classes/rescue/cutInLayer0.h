#pragma once

#include "engine/core/Layer.h"

class cutInLayer0Delegate;

// The take-off: the craft waits on the field for a second, then climbs out of the top of
// the screen in a cloud of dust, leaving its shadow behind. About 1.6 s.
class cutInLayer0 : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kShadowTag = 1,
        kCraftTag = 2
    };

    static cutInLayer0* create();
    bool init() override;

    void setDelegate(cutInLayer0Delegate* delegate) { delegate_ = delegate; }

    void createBackSprite();
    void startTakeOff(float dt);

private:
    void finishTakeOff();

    cutInLayer0Delegate* delegate_ = nullptr;
};
