#pragma once

#include "engine/core/Layer.h"

class cutInLayer2Delegate;

// The discovery: in the smoke over the castle the pilot shouts that the girl is there, and
// the picture turns to her, waving from the burning castle. About 3.6 s.
class cutInLayer2 : public engine::Layer {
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

    static cutInLayer2* create();
    bool init() override;

    void setDelegate(cutInLayer2Delegate* delegate) { delegate_ = delegate; }

    void createAnimation();
    void showDideMouth(float dt);
    void showDiscoverTheterText(float dt);
    void showTheta(float dt);
    void finishCut2Animation(float dt);
    void maskAniamtion(float dt);

private:
    cutInLayer2Delegate* delegate_ = nullptr;
};
