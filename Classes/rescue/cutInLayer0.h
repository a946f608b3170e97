#pragma once

#include "rescue/cutInScene.h"

// The take-off: the craft waits on the field for a second, then climbs out of the top of
// the screen in a cloud of dust, leaving its shadow behind. About 1.6 s.
class cutInLayer0 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kShadowTag = 1,
        kCraftTag = 2
    };

    cutInLayer0();
    static cutInLayer0* create();
    bool init() override;

    void createBackSprite();
    void startTakeOff(float dt);

private:
    void finishTakeOff();
};
