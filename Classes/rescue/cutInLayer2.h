#pragma once

#include "rescue/cutInScene.h"

// The discovery: in the smoke over the castle the pilot shouts that the girl is there, and
// the picture turns to her, waving from the burning castle. About 3.6 s.
class cutInLayer2 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kCharacterTag = 1,
        kMouthTag = 2,
        kCastleTag = 3,
        kTheterTag = 4,
        kMaskTag = 5,
        kTextTag = 6,
    };
    static constexpr uint8_t kMaskHigh = 240;
    static constexpr uint8_t kMaskLow = 230;

    cutInLayer2();
    static cutInLayer2* create();
    bool init() override;

    void createAnimation();
    void showDideMouth(float dt);
    void showDiscoverTheterText(float dt);
    void showTheterWaving(float dt);
    void finishCut2Animation(float dt);
    void flickerMask(float dt);
};
