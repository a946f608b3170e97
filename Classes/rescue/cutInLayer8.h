#pragma once

#include "engine/core/Vector.h"
#include "rescue/cutInScene.h"

#include <vector>

namespace engine {
class Sprite;
}

// The ending of a clear: the rescued pair float over scrolling mountains at sunrise, then
// the celebration (a waving figure, birds, confetti, the word COMPLETE!! hopping, a party
// cracker every two seconds). It never ends by itself: from about 7.5 s on, a touch takes
// the player back.
class cutInLayer8 : public cutInScene {
public:
    enum Tag {
        kSkyTag = 0,
        kOverlayTag = 1,
        kSunTag = 2,
        kLandscapeTag = 3,
        kMountainTag = 4,
        kTintTag = 5,
        kPairTag = 6,
        kCrackerHolderTag = 7,
        kCrackerTag = 8,      // in the holder
        kCrackerBaseTag = 9,  // in the holder
        kRibbonTag = 10,      // in the cracker
        kFirstBirdTag = 11,
        kThirdBirdTag = 12,
        kSecondBirdTag = 13,
    };
    static constexpr int kLetterCount = 10;

    cutInLayer8();
    static cutInLayer8* create();
    bool init() override;

    void createBackSprite();
    void startEndingAnimation(float dt);
    void startBird2Animation(float dt);
    void startBird3Animation(float dt);
    // One fixed step per call: the mountains scroll left.
    void moveMountain(float dt);
    void raiseNextCracker(float dt);
    void createCracker();
    void createCrackerBase();
    void createCrackerRibbon();
    void crackerFadeOut(float dt);
    void fadeOutCrackerPiece(engine::Node* piece);
    void moziAnimation(float dt);
    void moziMoveAnimation(float dt);
    void moziRotateAnimation(float dt);
    void showBackTopButton(float dt);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    const std::vector<engine::Sprite*>& getLetterSprites() const { return letterSprites; }
    const engine::Vector<engine::Sprite*>& getMountainSprites() const { return mountainSprites; }
    bool isWaitingForTouch() const { return isBackTopShown; }

private:
    // What a touch does once the return text shows: the button sound, then the way back.
    void leaveEnding();
    void createSunrise();
    void createPair();
    void startFloating();
    void createCelebrationFigure();
    void createBird(const engine::Vec2& position, float scale, int z, int tag, float flapSeconds);
    void createTextPlate();
    void createLetters();
    void popCracker();
    engine::Node* crackerHolder() const;
    // The cracker or its base in the holder.
    engine::Node* crackerPiece(int tag) const;

    int dropIndex = 0;
    int waveIndex = 0;
    engine::Vector<engine::Sprite*> mountainSprites;
    std::vector<engine::Sprite*> letterSprites;
    bool isBackTopShown = false;
};
