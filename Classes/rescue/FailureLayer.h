#pragma once

#include "app/tutorialLayerDelegate.h"
#include "rescue/escapeHintLayerDelegate.h"
#include "rescue/rescueRoute.h"

#include "engine/core/Layer.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine
class FailureLayerDelegate;

// The game-over screen of a failed rescue, for the failure pattern and route it is given
// (the route's background, tint and fall). It records the pattern as reached, plays a
// short crash and white flash, then shows the pattern's picture, the dropping and waving
// letters of "GAME OVER!!", the pattern's description and up to three buttons: back, the
// hint popup and the offer wall of more games.
class FailureLayer : public engine::Layer, public escapeHintLayerDelegate, public tutorialLayerDelegate {
public:
    enum Tag {
        kBackgroundTag = 0,
        kCharacterTag = 1,
        kEffectTag = 2,
        kPictureTag = 4,
        kFlashTag = 5,
        kTintTag = 6,
        kHintTag = 7,
        kTutorialTag = 8,
    };
    static constexpr int kLetterCount = 10;

    static FailureLayer* create(int pattern, const rescueRoute::Route& route);
    bool init(int pattern, const rescueRoute::Route& route);
    int pattern() const { return pattern_; }
    const rescueRoute::Route& route() const { return route_; }

    void setDelegate(FailureLayerDelegate* delegate) { delegate_ = delegate; }

    // escapeHintLayerDelegate
    void destryEscapeHintLayer() override;
    // tutorialLayerDelegate
    void destroyTutorialLayer() override;

    void startFailureAnimation();
    void finishExpansionAnimation();
    void finishAlphaAnimation();
    void createGameOverlayer();
    void moziAnimation(float dt);
    void moziMoveAnimation(float dt);
    void moziUpDownAnimation(float dt);

    // The three buttons, as a touch ending on them works them.
    void pressReturnButton();
    void pressHintButton();
    void pressGameButton();

    const std::vector<engine::Sprite*>& letters() const { return letterSprites; }
    engine::ui::Button* returnButton() const { return returnButton_; }
    engine::ui::Button* hintButton() const { return hintButton_; }
    engine::ui::Button* gameButton() const { return gameButton_; }
    engine::Label* description() const { return description_; }

private:
    void addTint();
    void addCharacter(bool upsideDown);
    void addPulsingEffect();
    void dropExclamationMark();
    void addFlash();
    void addLetters();
    void addTextPlate(int patternNo);
    void addButtons();
    engine::ui::Button* addButton(const char* frame, void (FailureLayer::*press)());
    void showFailureTutorial();
    void openHintPopup();

    int dropIndex = 0;
    int waveIndex = 0;
    // The layer's children own the letters.
    std::vector<engine::Sprite*> letterSprites;
    int pattern_ = 0;
    rescueRoute::Route route_{};
    FailureLayerDelegate* delegate_ = nullptr;
    engine::ui::Button* returnButton_ = nullptr;
    engine::ui::Button* hintButton_ = nullptr;
    engine::ui::Button* gameButton_ = nullptr;
    engine::Label* description_ = nullptr;
};
