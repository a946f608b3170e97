#pragma once

#include "app/tutorialLayerDelegate.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollView.h"
#include "room/itemMapLayerDelegate.h"
#include "stage/escapeStartLayerDelegate.h"
#include "stage/pauseLayerDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
class TexturePreloader;
}  // namespace engine
class itemMapLayer;

// One 40-second escape: the scrolling room, the item list, the header with the countdown,
// the start and finish overlays and the pause popup. The countdown runs on AppCommon's
// remainingTime; the stage only keeps the current phase.
class stageScene : public engine::Layer,
                   public itemMapLayerDelegate,
                   public engine::ui::ScrollViewDelegate,
                   public escapeStartLayerDelegate,
                   public pauseLayerDelegate,
                   public tutorialLayerDelegate {
public:
    // Children of the stage, found again by these tags.
    enum Tag {
        kScrollViewTag = 0,
        kHeaderTag = 2,
        kStartLayerTag = 6,
        kFinishLayerTag = 7,
        kPauseLayerTag = 8,
        kTutorialLayerTag = 9,
    };
    // Children of the header.
    enum HeaderTag {
        kGaugeCoverTag = 1,
        kSecondsLabelTag = 3,
        kStopwatchTag = 4,
        kClockHandsTag = 5,
    };
    static constexpr int kPulseActionTag = 1;

    static engine::Scene* createScene();
    static stageScene* create();
    bool init() override;
    // The picture files the stage loads while it is built, while its start overlay plays
    // and when the first play's tutorial opens: loaded ahead (the stage select does it during its fade), building the stage
    // finds them ready instead of decoding them all in one frame.
    static const std::vector<std::string>& picturesToPrepare();

    // itemMapLayerDelegate
    void stopScrollView() override;
    void permitScroll() override;
    void setScrollContenOffset() override;
    // scroll-view delegate
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;
    void scrollViewDidZoom(engine::ui::ScrollView* view) override;
    // escapeStartLayerDelegate
    void finishEscapeStartAnimation() override;
    // pauseLayerDelegate
    void removeResumeLayer(bool resume) override;
    // tutorialLayerDelegate
    void destroyTutorialLayer() override;

    void createHeader();
    void createFirstAnimation();
    void countTimer(float dt);
    void checkLeftTime();
    void checkTutorialStatus();
    void showGameEndLayer();
    void gotoRescue(float dt);
    void fadeOutAudio(float dt);
    void prepareRescuePicture(float dt);
    // The cancel button: opens the pause popup (does nothing once the time is up).
    void pause();
    void gameRestart();

    int countdownPhase() const { return countdownPhase_; }
    bool isTimeUp() const { return timeUp_; }
    // The room map in the scroll view; null only when it could not be built.
    itemMapLayer* getItemMap() const { return itemMap_; }

    // The phase (0 to 4) that a remaining time belongs to.
    static int phaseForTime(float remaining);
    // Degrees per second the clock hands turn in a phase.
    static float handsSpeedForPhase(int phase);

private:
    void createScrollView();
    void createMouseCounter();
    void createRoomMap();
    void createItemList();
    void createParticleLayer();
    void addHeaderPictures(engine::Sprite* header);
    void addCancelButton(engine::Sprite* header);
    void showTutorialLayer();
    void advanceClockHands(float dt);
    void updateGauge(float remaining);
    void pulseStopwatch(bool forever);
    void copyOffsetToRoomMap();
    engine::ui::ScrollView* scrollView() const;

    int countdownPhase_ = 0;
    bool timeUp_ = false;
    std::unique_ptr<engine::TexturePreloader> rescuePictures_;  // from the countdown to the rescue
    // The header's children that every countdown step touches, kept from createHeader so
    // the step needs no lookups. The header never loses them; null when content is missing.
    engine::Label* secondsLabel_ = nullptr;
    engine::Node* gaugeCover_ = nullptr;
    engine::Node* stopwatch_ = nullptr;
    engine::Node* clockHands_ = nullptr;
    // Owned by the scroll view's container; set once the room map is built.
    itemMapLayer* itemMap_ = nullptr;
};
