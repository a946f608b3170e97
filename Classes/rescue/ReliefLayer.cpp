/*
 * Plays the rescue flight by walking through the steps of flightPlan. playFrom runs steps in a row
 * until one has to wait; a timer or the report of a finished cut-in then calls it again with the
 * step to go on with. The route of the outcome decides at each check whether the flight stops,
 * which leads to the game-over screen; otherwise the plan can run on to the finale and home. Fast
 * forward works through the shared scheduler's time scale, so both ways out set it back to normal.
 */
#include "rescue/ReliefLayer.h"

#include "app/AdManager.h"
#include "app/AdWebView.h"

#include "app/AppCommon.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "app/screenDoor.h"
#include "items/runEnd.h"
#include "items/stageGeometry.h"
#include "rescue/FailureLayer.h"
#include "rescue/ReliefBeamLayer.h"
#include "rescue/ReliefEffectLayer.h"
#include "rescue/cutInFactory.h"
#include "rescue/cutInParts.h"
#include "rescue/cutInScene.h"
#include "rescue/rescueAnalytics.h"
#include "rescue/rescueRoute.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

namespace {

using stageGeometry::kScreenHeight;
using stageGeometry::kScreenSize;
using stageGeometry::kScreenWidth;

constexpr float kTimerInterval = 0.01f;
constexpr float kFastTimeScale = 3.0f;
constexpr int kCutInSlots = 9;

constexpr float kCraftY = kScreenHeight / 2.0f + 55.0f;
constexpr float kShadowY = 270.0f;
constexpr float kFlyInSeconds = 0.5f;
const engine::Vec2 kFirePosition{kScreenWidth / 2.0f, kScreenHeight / 2.0f + 200.0f};
constexpr float kFireSeconds = 2.0f;

constexpr const char* kRescueMusic = "Rescue_BGM.mp3";
constexpr const char* kClearMusic = "Clear_BGM.mp3";
constexpr const char* kTitleMusic = "Title_BGM.mp3";
constexpr const char* kSpeedImage = "rescue_fast.png";
constexpr const char* kNormalSpeedImage = "rescue_play.png";

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// Both tests are needed: once the clear music has followed the rescue track, music is playing too.
bool isRescueTrackPlaying() {
    return audio()->isBackgroundMusicPlaying() && audio()->getCurrentBackgroundMusic() == kRescueMusic;
}

void playLooping(const char* music) {
    audio()->playBackgroundMusic(music, true);
    audio()->setBackgroundMusicVolume(1.0f);
}

void placeFullScreen(engine::Node* node, int z, int tag, engine::Node* parent) {
    node->setContentSize(kScreenSize);
    node->setPosition(engine::Vec2(0.0f, 0.0f));
    parent->addChild(node, z, tag);
}

}  // namespace

ReliefLayer* ReliefLayer::create(int outcome) { return engine::createAutoreleased<ReliefLayer>(outcome); }

bool ReliefLayer::init(int outcome) {
    if (!Layer::init()) return false;
    outcome_ = outcome;
    route_ = rescueRoute::of(outcome);
    // Not looped, since checkStopBGM waits for the track to end.
    audio()->playBackgroundMusic(kRescueMusic, false);
    audio()->setBackgroundMusicVolume(1.0f);
    // Placed by its centre, so the scene that holds it centres it on the screen.
    setIgnoreAnchorPointForPosition(false);
    setPosition(engine::Vec2(0.0f, 0.0f));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    rescueAnalytics::reportOutcome(outcome_);
    AppCommon::shareAppCommon()->offerSkipFor(outcome_);
    createHeaderLayer();
    createBackSprite();
    // Runs the plan's first steps inside init, up to the first one that waits, so the route, the
    // gauge and the side view must be set up by now.
    playFrom(0);
    showBannerAd();
    showIconAd();
    return true;
}

void ReliefLayer::onEnter() {
    Layer::onEnter();
    // The ad views are hidden while the layer is off the stage and shown again on return. Either
    // pointer is null if its view could not be made.
    if (bannerAdView) bannerAdView->setVisible(true);
    if (iconAdView && AdManager::getInstance()->isEnabled()) iconAdView->setVisible(true);
}

void ReliefLayer::onExit() {
    if (bannerAdView) bannerAdView->setVisible(false);
    if (iconAdView) iconAdView->setVisible(false);
    Layer::onExit();
}

// ---- Header ----

void ReliefLayer::createHeaderLayer() {
    gauge_.build(this);
    if (auto* speed = addHeaderButton(kSpeedImage, 2.0f, 11, kSpeedButtonTag)) {
        speed->onTouchEnd([this] { pressSpeedButton(); });
    }
    if (!AppCommon::shareAppCommon()->skipAvailable) return;
    if (auto* skip = addHeaderButton("rescue_skip.png", 160.0f, 12, kSkipButtonTag)) {
        skip->onTouchEnd([this] { pressSkipButton(); });
    }
}

customButton* ReliefLayer::addHeaderButton(const char* image, float xFromRight, int z, int tag) {
    auto* button = customButton::create(customButtonType{0}, image, "");
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    // With a picture 100 wide and 50 high and xFromRight 2, the centre lies 52 from the right edge
    // and 94 below the top.
    button->setPosition(
        engine::Vec2(kScreenWidth - size.width / 2.0f - xFromRight, kScreenHeight - 2.0f * size.height + 6.0f));
    button->setTouchEnabled(true);
    addChild(button, z, tag);
    return button;
}

void ReliefLayer::pressSpeedButton() {
    auto* button = dynamic_cast<customButton*>(getChildByTag(kSpeedButtonTag));
    // An exact comparison works because the scale is set to the literals 1 and 3, not calculated.
    // The button's picture shows the speed that the next press will give, not the current one.
    const bool speedUp = scheduler()->getTimeScale() == 1.0f;
    scheduler()->setTimeScale(speedUp ? kFastTimeScale : 1.0f);
    if (button) button->loadTextureNormal(speedUp ? kNormalSpeedImage : kSpeedImage);
    isFastForward = speedUp;
    // Stays set after a return to normal speed: any stretch of fast forward puts the flight ahead
    // of the music, which clearMusicDue has to know.
    isSpeedChanged = true;
}

void ReliefLayer::pressSkipButton() {
    auto* app = AppCommon::shareAppCommon();
    if (app->skipUsed) return;
    // Set before the game-over screen is made, as that screen shows an interstitial when it finds
    // the flag. It also makes a second press do nothing.
    app->skipUsed = true;
    destroyAllCutLayer();
    // Drops a pending kWait pause along with update; otherwise the pause would call playFrom
    // underneath the game-over screen.
    unscheduleAllCallbacks();
    showFailLayer();
}

float ReliefLayer::progress() const { return gauge_.progress(); }

const std::vector<std::string>& ReliefLayer::picturesToPrepare() {
    static const std::vector<std::string> pictures = {"scene_1.png",    "chara1.png",    "c0_backimage.png",
                                                      "cut7.png",       "c0_shadow.png", "rescue_fast.png",
                                                      "rescue_play.png"};
    return pictures;
}

// ---- Side view ----

void ReliefLayer::createBackSprite() { sideView_.build(this); }

void ReliefLayer::update(float) {
    sideView_.scroll();
    // update comes once per frame at any time scale, so the gauge has to be told about fast
    // forward.
    gauge_.step(isFastForward);
}

void ReliefLayer::startReliefAnimation() {
    if (auto* craft = engine::Sprite::createWithSpriteFrameName("right_chara_1_1.png")) {
        craft->setPosition(engine::Vec2(-0.5f * kScreenWidth, kCraftY));
        addChild(craft, 7, kCraftTag);
        // The side view and the gauge stand still until the craft reaches the middle, because
        // update is scheduled only here. The action belongs to the craft, so removing the craft
        // with cleanup also cancels this callback and its captured pointer.
        auto* arrived = engine::CallFunc::create([this, craft] {
            buildingKit::repeatFrames(
                craft, {"right_chara_1_1.png", "right_chara_1_2.png", "right_chara_1_3.png", "right_chara_1_2.png"},
                0.05f);
            craft->runAction(cutInParts::rock());
            scheduleUpdate();
        });
        craft->runAction(engine::Sequence::create(
            engine::MoveTo::create(kFlyInSeconds, engine::Vec2(kScreenWidth / 2.0f, kCraftY)), arrived));
    }
    if (auto* shadow = engine::Sprite::createWithSpriteFrameName("right_chara_1_shadow.png")) {
        shadow->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        shadow->setPosition(engine::Vec2(-0.5f * kScreenWidth, kShadowY));
        addChild(shadow, 7);
        shadow->runAction(engine::MoveTo::create(kFlyInSeconds, engine::Vec2(kScreenWidth / 2.0f, kShadowY)));
    }
}

void ReliefLayer::setTownStage() { sideView_.turnToTown(); }

void ReliefLayer::setCastleBackAnimation() { sideView_.turnToCastle(); }

void ReliefLayer::removeSideMovieObject() {
    removeTag(kSkyTag);
    removeTag(kCraftTag);
    removeTag(kTintTag);
    sideView_.removeStrips();
}

// ---- Cut-ins and their reports ----

std::string ReliefLayer::cutInClassName(CutIn which) {
    static constexpr const char* kNames[] = {"cutInLayer0", "cutInLayer1", "cutInLayer2", "cutInLayer2_1",
                                             "cutInLayer3", "cutInLayer4", "cutInLayer5", "cutInLayer6",
                                             "cutInLayer7", "cutInLayer8"};
    // The table follows the order of CutIn: kMeeting, value 3, gives "cutInLayer2_1" and
    // kCastleCrash, value 4, gives "cutInLayer3". A new enum entry needs its name at the same
    // place.
    return kNames[static_cast<int>(which)];
}

// ---- The flight's steps ----

void ReliefLayer::playFrom(std::size_t step) {
    const auto steps = flightPlan::steps();
    // Runs steps in one call until one returns false. Each step gets the index after its own, so a
    // kWait at index 4 goes on with playFrom(5) and is not repeated. A start index at or past the
    // end does nothing.
    for (std::size_t i = step; i < steps.size(); ++i) {
        if (!play(steps[i], i + 1)) return;
    }
}

bool ReliefLayer::play(const flightPlan::Step& step, std::size_t next) {
    using Act = flightPlan::Act;
    // True lets playFrom go on to the next step at once; false ends its run. After kAwait it is
    // cutInEnded that goes on, after kWait the timer, and after a failed kCheck or kHome the
    // flight is over. kBeam and kFire return true, so their effects play alongside the steps that
    // follow.
    switch (step.act) {
    case Act::kShow: showCutIn(step.cutIn); return true;
    case Act::kAwait: return false;
    case Act::kCheck: return !failsAt(step.stop);
    case Act::kDrop: removeTag(kCutInTag); return true;
    case Act::kWait:
        // Each pause has its own key: the next pause is set from inside this one's call.
        scheduleOnce([this, next](float) { playFrom(next); }, step.seconds, "flight step " + std::to_string(next));
        return false;
    case Act::kFlyIn: startReliefAnimation(); return true;
    case Act::kTown: setTownStage(); return true;
    case Act::kCastle: setCastleBackAnimation(); return true;
    case Act::kTint:
        if (auto* tint = ReliefEffectLayer::create()) placeFullScreen(tint, 9, kTintTag, this);
        return true;
    case Act::kBeam: showBeamLayer(); return true;
    case Act::kFire: showCastleFire(); return true;
    case Act::kClearSide: removeSideMovieObject(); return true;
    case Act::kFinale: showFinale(); return true;
    case Act::kHome: backToTop(); return false;
    }
    return false;
}

// Each step that may stop the flight first asks the outcome's route whether it stops here.
bool ReliefLayer::failsAt(rescueRoute::Stop stop) {
    const bool stopsHere = route_.stopsAt(stop);
    if (stopsHere) showFailLayer();
    return stopsHere;
}

void ReliefLayer::showCutIn(CutIn which) {
    auto* layer = createCutIn(which, route_, this);
    if (!layer) return;
    layer->setPosition(engine::Vec2(0.0f, 0.0f));
    layer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // At z 10 a cut-in covers the beam (5), the craft (7) and the tint (9) but stays below the
    // header buttons (11 and 12).
    addChild(layer, 10, kCutInTag);
    cutInOnScreen_ = which;
    cutInsShown_.push_back(which);
}

void ReliefLayer::removeTag(int tag) {
    if (auto* child = getChildByTag(tag)) child->removeFromParentAndCleanup(true);
    if (tag == kCutInTag) cutInOnScreen_.reset();
}

// The plan turns the finished cut-in into the step to go on with, so no index has to be kept while
// kAwait holds the flight.
void ReliefLayer::cutInEnded(CutIn which) { playFrom(flightPlan::resumeAfter(which)); }

// A cut-in the route stops inside ends the flight there.
void ReliefLayer::cutInStopped(CutIn) {
    removeTag(kCutInTag);
    showFailLayer();
}

void ReliefLayer::showBeamLayer() {
    if (auto* beam = ReliefBeamLayer::create()) {
        beam->setDelegate(this);
        placeFullScreen(beam, 5, kBeamTag, this);
    }
}

void ReliefLayer::finishFireAttackAnimation() { removeTag(kBeamTag); }

void ReliefLayer::showCastleFire() {
    if (auto* fire = engine::ParticleSystemQuad::create("particle_backimage3_fire.plist")) {
        fire->setPosition(kFirePosition);
        fire->setContentSize(kScreenSize);
        fire->setAutoRemoveOnFinish(true);
        fire->setDuration(kFireSeconds);
        addChild(fire, 3, kFireTag);
    }
}

void ReliefLayer::destroyAllCutLayer() {
    // removeTag takes off one child per call and the cut-ins share one tag, so the loop clears
    // several that overlap. Turns that find nothing change nothing.
    for (int i = 0; i < kCutInSlots; ++i) removeTag(kCutInTag);
    removeTag(kBeamTag);
    removeTag(kTintTag);
    removeSideMovieObject();
}

// ---- The two endings ----

void ReliefLayer::showFailLayer() {
    // Reached from a failed check, from a cut-in that stops and from the skip button, so the
    // flight is stopped and cleared here for all three.
    unscheduleUpdate();
    destroyAllCutLayer();
    SEManager::shareSEManager()->playFailure();
    audio()->playBackgroundMusic(kTitleMusic, true);
    gauge_.stopBird();
    // The game-over screen covers the header buttons, which would still take touches.
    leaveHeaderButtons();
    auto* failure = FailureLayer::create(outcome_, route_);
    if (!failure) return;
    failure->setDelegate(this);
    failure->setPosition(engine::Vec2(0.0f, 0.0f));
    failure->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    addChild(failure, 13, kFailureTag);
}

void ReliefLayer::leaveHeaderButtons() {
    if (auto* speed = getChildByTag(kSpeedButtonTag)) speed->setVisible(false);
    removeTag(kSkipButtonTag);
}

void ReliefLayer::showFinale() {
    leaveHeaderButtons();
    // Stops the scrolling and the gauge's steps, so that no later step follows the fill below.
    unscheduleUpdate();
    schedule(&ReliefLayer::checkStopBGM, kTimerInterval);
    gauge_.fill();
    scheduler()->setTimeScale(1.0f);
}

// The rescue track plays once; the clear music follows as soon as it has ended.
void ReliefLayer::checkStopBGM(float) {
    if (audio()->isBackgroundMusicPlaying()) return;
    unschedule(&ReliefLayer::checkStopBGM);
    // A fade still running would otherwise start the clear music a second time when it finished.
    unschedule(&ReliefLayer::fadeOutAudio);
    playLooping(kClearMusic);
}

// Sped up, the flight reaches the ending long before the rescue track ends; it is faded
// out instead of waited for. A track that has already ended has made way for the clear
// music, which is not to be faded and started over.
void ReliefLayer::clearMusicDue() {
    if (isSpeedChanged && isRescueTrackPlaying()) schedule(&ReliefLayer::fadeOutAudio, kTimerInterval);
}

void ReliefLayer::fadeOutAudio(float dt) {
    if (!SEManager::shareSEManager()->fadeOutStep(dt)) return;
    unschedule(&ReliefLayer::fadeOutAudio);
    // checkStopBGM may still be polling, but the looping clear music starts within this same call,
    // so the poll finds music playing.
    playLooping(kClearMusic);
}

void ReliefLayer::returnToTop() { backToTop(); }

void ReliefLayer::backToTop() {
    // Both the kHome step and the game-over screen's return button lead here; the flag keeps a
    // repeated call from clearing the run and leaving twice.
    if (hasLeft_) return;
    hasLeft_ = true;
    // The scheduler belongs to the Director and outlives this layer, so a fast scale would carry
    // over to the next scene.
    scheduler()->setTimeScale(1.0f);
    // Before leaving: a fresh stage built on the way back must find the run already cleared.
    runEnd::clearRun();
    leaveRescueScene();
}

// The rescue took the stage's place, so whatever opened the stage (the stage select) lies
// below it.
void ReliefLayer::leaveRescueScene() { screenDoor::leaveRescue(); }

// ---- Advertising ----

void ReliefLayer::showBannerAd() {
    auto* view = AdWebView::create(AdWebView::kBanner, engine::Vec2::ZERO, AdWebView::bannerUrl("rescue_banner.html"));
    if (!view) return;
    addChild(view, AdWebView::kZOrder);
    bannerAdView = view;
}

// The icon page hangs from the top-left corner (z 15).
void ReliefLayer::showIconAd() {
    auto* view =
        AdWebView::create(AdWebView::kHalfIcon, engine::Vec2::ZERO, AdWebView::iconUrl("rescue_iconbanner.html"));
    if (!view) return;
    view->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    view->setPosition(engine::Vec2(0.0f, stageGeometry::kScreenHeight - view->getContentSize().height));
    view->setVisible(AdManager::getInstance()->isEnabled());
    addChild(view, 15);
    iconAdView = view;
}
