#pragma once

#include "rescue/FailureLayerDelegate.h"
#include "rescue/ReliefBeamLayerDelegate.h"
#include "rescue/cutInFactory.h"
#include "rescue/cutInLayer0Delegate.h"
#include "rescue/cutInLayer1Delegate.h"
#include "rescue/cutInLayer2Delegate.h"
#include "rescue/cutInLayer2_1Delegate.h"
#include "rescue/cutInLayer3Delegate.h"
#include "rescue/cutInLayer4Delegate.h"
#include "rescue/cutInLayer5Delegate.h"
#include "rescue/cutInLayer6Delegate.h"
#include "rescue/cutInLayer7Delegate.h"
#include "rescue/cutInLayer8Delegate.h"
#include "rescue/rescueRoute.h"

#include "engine/core/Layer.h"
#include "engine/core/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class customButton;

// The rescue flight's controller. It asks the item list for the run's outcome, builds the
// header (progress gauge, speed and skip buttons) and the side view over four parallax
// strips, and plays the cut-ins one at a time. Every cut-in reports its end (or its
// failure branch) through its delegate; the controller then asks the outcome's route
// (rescueRoute) what comes next: the next cut-in, the game-over screen, or the ending and
// the way back.
class ReliefLayer : public engine::Layer,
                    public cutInLayer0Delegate,
                    public cutInLayer1Delegate,
                    public cutInLayer2Delegate,
                    public cutInLayer2_1Delegate,
                    public cutInLayer3Delegate,
                    public cutInLayer4Delegate,
                    public cutInLayer5Delegate,
                    public cutInLayer6Delegate,
                    public cutInLayer7Delegate,
                    public cutInLayer8Delegate,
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

    static ReliefLayer* create();
    // The pictures the flight's first screen draws: the side view's and the header's sheets,
    // the speed button's two faces, and cut-in 0's background, craft and shadow. Made ahead
    // in the stage's idle time (from its countdown through its finish overlay), the flight's
    // first frame decodes none of them.
    static const std::vector<std::string>& picturesToPrepare();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // cutInLayer0Delegate ... cutInLayer7Delegate
    void destroyCutInLayer0() override;
    void destroyCutInLayer1() override;
    void destroyCutInLayer2() override;
    void destroyCutInLayer2_1() override;
    void destroyCutInLayer3() override;
    void showClashFailurePattern() override;
    void showEscapeFailurePattern() override;
    void destroyCutInLayer4() override;
    void destroyCutInLayer5() override;
    void destroyCutInLayer6() override;
    void destroyCutInLayer7() override;
    void showBibiruAnimation() override;
    void showKaoDekaiAnimation() override;
    // ReliefBeamLayerDelegate
    void finishFireAttackAnimation() override;
    // cutInLayer8Delegate
    void destroyCutInLayer8() override;
    void playCompleteBGM() override;
    // FailureLayerDelegate
    void returnToTop() override;

    void createHeaderLayer();
    void createBackSprite();
    void startReliefAnimation();
    void showCut1Layer(float dt);
    void setTownStage();
    void showBeamLayer(float dt);
    void showCut2Layer(float dt);
    void setCastleBackAnimation();
    void showReMeetAgain(float dt);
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

    // The class name of a cut-in layer ("cutInLayer2_1").
    static std::string cutInClassName(CutIn which);
    // What one frame does to a strip sprite's x: move left by `shift`, and at or beyond
    // its own width to the left, jump to `wrapX`.
    static float scrolledStripX(float x, float width, float shift, float wrapX);
    // The progress cover's next x-scale, never below 0.
    static float nextCoverScale(float scale, bool fastForward);
    // The analytics label of an outcome: "クリア" for a clear, else the pattern's title
    // when the configuration holds all twelve descriptions and the title, else "エラー".
    static std::string analyticsLabel(int patternNo);

private:
    void showCutIn(CutIn which);
    void removeTag(int tag);
    void addStrip(engine::Vector<engine::Sprite*>& strip, const char* frame, float y, int z, int tag);
    void scrollStrip(engine::Vector<engine::Sprite*>& strip, float shift, float wrapOffset);
    void moveProgress();
    void reportOutcome();
    void countRescue(const std::string& label);
    customButton* addHeaderButton(const char* image, float xFromRight, int z, int tag);
    engine::Node* progressChild(int tag) const;
    void leaveHeaderButtons();
    void leaveRescueScene();
    void failAfterCutIn();
    bool failsAt(rescueRoute::Stop stop);

    bool isFastForward = false;
    bool isSpeedChanged = false;
    // The ad page views; the layer's child list owns them. Null until the ad views exist.
    engine::Node* bannerAdView = nullptr;
    engine::Node* iconAdView = nullptr;
    engine::Vector<engine::Sprite*> farStrips;
    engine::Vector<engine::Sprite*> middleStrips;
    engine::Vector<engine::Sprite*> nearStrips;
    engine::Vector<engine::Sprite*> frontStrips;

    std::optional<CutIn> cutInOnScreen_;
    std::vector<CutIn> cutInsShown_;
    // The way back runs once, whichever button or ending asks for it first.
    bool hasLeft_ = false;
};
