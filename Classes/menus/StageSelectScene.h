#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <memory>

namespace engine {
class TexturePreloader;
class Node;
class Sprite;
namespace ui {
class Widget;
}
}  // namespace engine
class AdWebView;
class customButton;
class stageScrollLayer;
class stageSelectPageView;

// The stage select: the player flips between the normal, hard and coming-soon pages,
// starts a run of the chosen mode, opens the failure log or goes back to the title. The
// hard page stays locked until the normal mode has been cleared once.
class StageSelectScene : public engine::Layer {
public:
    enum Tag {
        kCharacterTag = 1,
        kStartButtonTag = 2,
        kStartEffectTag = 3,  // child of the start button
        kPageViewTag = 5,
        kCaptionStripTag = 6,
        kEyeLightTag = 7,
        kLeftSpotlightTag = 8,
        kRightSpotlightTag = 9,
        kLeftArrowTag = 11,
        kRightArrowTag = 12,
        kNewBadgeTag = 14,
        kBalloonTag = 15,
    };
    enum ModePage {
        kNormalPage = 0,
        kHardPage = 1,
        kComingSoonPage = 2
    };

    static engine::Scene* createScene();
    static StageSelectScene* create();
    ~StageSelectScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void setStartButton();
    void setGameMode();
    void setTouchEnabled(bool enabled);
    void setMenuButtonsEnabled(bool enabled);
    void fadeOutAudio(float dt);
    void showBannerAd();

    int modePage() const { return modePage_; }
    // A start has been pressed; the buttons wait until the scene is entered again.
    bool isStarting() const { return starting_; }

private:
    void addDecoration();
    void addLogButton();
    void addCharacterAndLights();
    void addPages();
    void addButtons();
    void addArrow(int tag, float x, bool mirrored);
    void onPageTurned();
    void comeBackFromRun();
    void onStartPressed();
    void startRun();
    void setStartEnabled(bool enabled);
    void turnCharacter(int page);
    void swingSpotlights();
    void showNewBadgeIfSomethingIsNew();
    void startMusicIfSilent();
    stageSelectPageView* pageView() const;
    stageScrollLayer* captionStrip() const;
    customButton* startButton() const;

    int modePage_ = kNormalPage;
    bool starting_ = false;
    // The log and return buttons, which rest while a run starts.
    engine::ui::Widget* logButton_ = nullptr;
    engine::ui::Widget* backButton_ = nullptr;
    // Loads the stage's pictures during the fade, so the frame that builds the stage
    // decodes none of them.
    std::unique_ptr<engine::TexturePreloader> stagePictures_;
    // The rectangle ad below the start button; a child of the layer.
    AdWebView* bannerView_ = nullptr;
};
