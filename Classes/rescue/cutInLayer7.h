#pragma once

#include "rescue/cutInScene.h"

namespace engine {
class Sprite;
}

// The catch: the craft swoops past the burning castle, the girl jumps and lands on board,
// and the craft flies off to the right. About 1.5 s. Two failures leave early: she does
// not dare to jump (pattern 11, at 0.5 s), or she jumps and is not caught (pattern 12, at
// 1.0 s).
class cutInLayer7 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kCraftGroupTag = 1,  // in the background
        kFireTag = 2,
        kCraftTag = 3,            // in the craft group: the craft alone
        kCraftWithTheterTag = 4,  // in the craft group: the craft with the girl on board
        kTheterTag = 5,           // in the background
        kMaskTag = 6,
    };
    static constexpr uint8_t kMaskHigh = 200;
    static constexpr uint8_t kMaskLow = 180;

    cutInLayer7();
    static cutInLayer7* create();
    bool init() override;

    void createBackSprite();
    void startTheterJump(float dt);
    void startMoveToScreenOut();
    void flickerMask(float dt);

private:
    void createCharacters(engine::Node* background);
    // The craft has reached the girl's landing point.
    void catchTheter();
    void finishCatch();

    bool isTheterJumping = false;
};
