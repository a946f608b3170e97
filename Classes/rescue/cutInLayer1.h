#pragma once

#include "engine/core/Layer.h"

class cutInLayer1Delegate;

// The surprise: the pilot looks up startled and cries out, then the burning castle fills
// the screen under a flickering orange glow. About 3.2 s.
class cutInLayer1 : public engine::Layer {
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

    static cutInLayer1* create();
    bool init() override;

    void setDelegate(cutInLayer1Delegate* delegate) { delegate_ = delegate; }

    void cutInAnimation();
    void suddenAnimation();
    void showText();
    void showCastle(float dt);
    void showCastleText(float dt);
    void destroyLayer(float dt);
    void maskAniamtion(float dt);

private:
    cutInLayer1Delegate* delegate_ = nullptr;
};
