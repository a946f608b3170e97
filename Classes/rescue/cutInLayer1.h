#pragma once

#include "rescue/cutInScene.h"

// The surprise: the pilot looks up startled and cries out, then the burning castle fills
// the screen under a flickering orange glow. About 3.2 s.
class cutInLayer1 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kContainerTag = 1,
        kCharacterTag = 2,  // in the container
        kFaceTag = 3,       // in the container
        kMarkTag = 4,       // the two startle marks and the text
        kCastleTag = 5,
        kMaskTag = 6,
        kFireTag = 7,
        kCastleTextTag = 8,
    };
    static constexpr uint8_t kMaskHigh = 200;
    static constexpr uint8_t kMaskLow = 180;

    cutInLayer1();
    static cutInLayer1* create();
    bool init() override;

    void cutInAnimation();
    void suddenAnimation();
    void showText();
    void showCastle(float dt);
    void showCastleText(float dt);
    void destroyLayer(float dt);
    void flickerMask(float dt);
};
