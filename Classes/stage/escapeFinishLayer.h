#pragma once

#include "app/customEventLayer.h"

#include <vector>

namespace engine {
class Sprite;
}

// The time-up overlay: a darkened backdrop, the two heroes rocking in, and "TIME UP!!" whose
// letters drop in from right to left and fly out again, about 1.4 s in all.
class escapeFinishLayer : public customEventLayer {
public:
    enum Tag {
        kBackdropTag = 0,
        kCharactersTag = 1
    };
    static constexpr int kLetterCount = 8;

    static escapeFinishLayer* create();
    bool init() override;

    void createMoziSprite();
    void startFadeInMoziAnimation(float dt);
    void startFadeOutAnimation(float dt);
    void startFadeOutMoziAnimation(float dt);

    // The letters that have landed, in the order they arrived.
    const std::vector<engine::Sprite*>& arrivedLetters() const { return arrived_; }

private:
    void createCharacters();
    void letterArrived(engine::Sprite* letter);

    std::vector<engine::Sprite*> toFlyIn_;
    std::vector<engine::Sprite*> arrived_;
    size_t letterTotal_ = 0;
    int flyOutCount_ = 0;
};
