#pragma once

#include "rescue/CutIn.h"
#include "rescue/FailureLayerDelegate.h"
#include "rescue/ReliefBeamLayerDelegate.h"
#include "rescue/cutInDelegate.h"
#include "rescue/flightPlan.h"
#include "rescue/reliefGauge.h"
#include "rescue/reliefSideView.h"
#include "rescue/rescueRoute.h"

#include "engine/core/Layer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class customButton;

// The rescue flight's controller for one run's outcome. It takes the outcome's route once,
// builds the header (progress gauge, speed and skip buttons) and the side view over four
// parallax strips, and plays the flight's steps (flightPlan) from the top: the cut-ins one
// at a time, each given the route, and between them the side view's changes, the pauses
// and the points where the route may stop the flight for the game-over screen, which is
// given the outcome and its route as well.
class ReliefLayer : public engine::Layer,
                    public cutInDelegate,
                    public ReliefBeamLayerDelegate,
                    public FailureLayerDelegate {
public:
    // Children of the rescue layer, found again by these tags.
    enum Tag {
        kSkyTag = 0,
        kFarStripTag = 1,
        kFireTag = 2,
        kMiddleStripTag = 3,
        kNearStripTag = 4,
        kCraftTag = 5,
        kTintTag = 7,
        kFrontStripTag = 8,
        kBeamTag = 9,
        kCutInTag = 10,
        kProgressBarTag = 12,
        kSpeedButtonTag = 15,
        kSkipButtonTag = 16,
        kFailureTag = 17,
    };
    // Children of the progress bar.
    enum ProgressTag {
        kProgressCoverTag = 13,
        kProgressBirdTag = 14
    };
    // The bird's endless wing beat.
    static constexpr int kBirdFlapActionTag = 10;

    static ReliefLayer* create(int outcome);
    // The pictures the flight's first screen draws: the side view's and the header's sheets,
    // the speed button's two faces, and cut-in 0's background, craft and shadow. Made ahead
    // in the stage's idle time (from its countdown through its finish overlay), the flight's
    // first frame decodes none of them.
    static const std::vector<std::string>& picturesToPrepare();
    bool init(int outcome);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // cutInDelegate
    void cutInEnded(CutIn which) override;
    void cutInStopped(CutIn which) override;
    void clearMusicDue() override;
    // ReliefBeamLayerDelegate
    void finishFireAttackAnimation() override;
    // FailureLayerDelegate
    void returnToTop() override;

    void createHeaderLayer();
    void createBackSprite();
    void startReliefAnimation();
    void setTownStage();
    void showBeamLayer();
    void setCastleBackAnimation();
    void showCastleFire();
    void removeSideMovieObject();
    void destroyAllCutLayer();
    void showFailLayer();
    void checkStopBGM(float dt);
    void fadeOutAudio(float dt);
    void backToTop();
    void showBannerAd();
    void showIconAd();

    // The header's two buttons, as a touch ending on them works them.
    void pressSpeedButton();
    void pressSkipButton();

    bool fastForward() const { return isFastForward; }
    bool speedChanged() const { return isSpeedChanged; }
    // The cut-in this layer has on screen (tag 10), if any.
    std::optional<CutIn> cutInOnScreen() const { return cutInOnScreen_; }
    // Every cut-in this rescue has shown, in the order they came up.
    const std::vector<CutIn>& cutInsShown() const { return cutInsShown_; }
    // The progress cover's x-scale: 1 while the whole way lies ahead, 0 on arrival.
    float progress() const;
    bool hasLeft() const { return hasLeft_; }
    int outcome() const { return outcome_; }
    const rescueRoute::Route& route() const { return route_; }

    // The class name of a cut-in layer ("cutInLayer2_1").
    static std::string cutInClassName(CutIn which);

private:
    // Plays the flight's steps from `step` until one waits (for a cut-in or a pause) or the
    // route stops the flight.
    void playFrom(std::size_t step);
    // Runs one step; false when the flight waits or has stopped there.
    bool play(const flightPlan::Step& step, std::size_t next);
    void showCutIn(CutIn which);
    void showFinale();
    void removeTag(int tag);
    customButton* addHeaderButton(const char* image, float xFromRight, int z, int tag);
    void leaveHeaderButtons();
    void leaveRescueScene();
    bool failsAt(rescueRoute::Stop stop);

    int outcome_ = 0;
    rescueRoute::Route route_{};
    bool isFastForward = false;
    bool isSpeedChanged = false;
    // The ad page views; the layer's child list owns them. Null until the ad views exist.
    engine::Node* bannerAdView = nullptr;
    engine::Node* iconAdView = nullptr;
    reliefSideView sideView_;
    reliefGauge gauge_;

    std::optional<CutIn> cutInOnScreen_;
    std::vector<CutIn> cutInsShown_;
    // The way back runs once, whichever button or ending asks for it first.
    bool hasLeft_ = false;
};
