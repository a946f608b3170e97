#pragma once

#include "rescue/cutInScene.h"

// The flight through the castle fire: the craft flies in, crashes, tumbles into the sea
// and the girl shouts after it. About 4.15 s. Two failures leave early: the clash
// (pattern 8) as soon as the craft has flown in, the escape (pattern 9) 0.2 s after the
// shouting picture appears.
class cutInLayer3 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kFireTag = 1,
        kSmokeTag = 2,
        kEmbersTag = 3,
        kCraftGroupTag = 4,
        kCraftTag = 5,       // in the craft group, and both pictures in the sinking group
        kCraftPartsTag = 6,  // in the craft group
        kFaceTag = 7,
        kMaskTag = 8,
        kFirstMarkTag = 9,
        kSecondMarkTag = 10,
        kBurstTag = 11,  // the burst and its three pictures
        kSinkingGroupTag = 12,
        kSplashTag = 13,
        kShoutGroupTag = 14,
        kMouthTag = 15,  // in the shout group
        kShoutMaskTag = 16,
        kBalloonTag = 17,
    };
    static constexpr uint8_t kMaskHigh = 240;
    static constexpr uint8_t kMaskLow = 230;

    cutInLayer3();
    static cutInLayer3* create();
    bool init() override;

    void createBackSprite();
    void crashEffectAction();
    void crashAction(float dt);
    void rotationDownAction();
    void fallToSeaAction();
    void showTheterShout();
    void startTheterShout(float dt);
    void finishAllAnimation(float dt);
    void maskAnimation1(float dt);
    void maskAnimation2(float dt);

private:
    void createCraftGroup();
    // The branch once the craft has flown in: the clash ends the scene, otherwise it crashes.
    void checkClashFailure();
};
