#include "stage/stageScene.h"

#include "app/AppCommon.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/screenDoor.h"
#include "app/tutorialLayer.h"
#include "items/itemListLayer.h"
#include "items/runEnd.h"
#include "items/stageGeometry.h"
#include "room/itemMapLayer.h"
#include "room/mouseMoveLayer.h"
#include "stage/escapeFinishLayer.h"
#include "stage/escapeParticleLayer.h"
#include "stage/escapeStartLayer.h"
#include "stage/pauseLayer.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexturePreloader.h"
#include "engine/text/Label.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"

#include <cstdio>

namespace {

using namespace stageGeometry;

constexpr float kFirstScreenOffsetX = -1280.0f;
constexpr float kRoofScreenOffsetX = -584.0f;
constexpr float kLabelWidth = 140.0f;
constexpr float kTimerInterval = 0.01f;
constexpr float kRescueDelay = 1.5f;

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

// Rounds to two decimals, so 9.996 reads "10.00"; snprintf cuts off whatever would not fit the
// buffer.
std::string formatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

void placeFullScreen(engine::Node* node) {
    node->setContentSize(kScreenSize);
    node->setPosition(engine::Vec2(0.0f, 0.0f));
}

}  // namespace

engine::Scene* stageScene::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(stageScene::create());
    return scene;
}

stageScene* stageScene::create() { return engine::createAutoreleased<stageScene>(); }

const std::vector<std::string>& stageScene::picturesToPrepare() {
    // In the order the stage first asks for them: the item slots, the room, its items, the
    // start overlay, then the first play's tutorial.
    static const std::vector<std::string> pictures = {
        "escape_badge_number_0.png",
        "BG@2x.png",
        "mouse_hole@2x.png",
        "mouse_counter@2x.png",
        "escape_timeFont.png",
        "laputa_photo@2x.png",
        "model_aircraft@2x.png",
        "chicken@2x.png",
        "manga_meat@2x.png",
        "ham@2x.png",
        "lobster@2x.png",
        "up_arrow@2x.png",
        "door@2x.png",
        "picture_airship@2x.png",
        "hikouseki@2x.png",
        "switch@2x.png",
        "switch_push@2x.png",
        "honeypot_open@2x.png",
        "water_jar@2x.png",
        "firewood@2x.png",
        "closeup4_egg@2x.png",
        "drum_close@2x.png",
        "start_mozi1_1.png",
        "start_mozi1_2.png",
        "start_mozi1_3.png",
        "start_mozi1_4.png",
        "start_mozi2_1.png",
        "start_mozi2_2.png",
        "start_mozi2_3.png",
        "start_mozi2_4.png",
        "start_mozi2_5.png",
        "start_mozi2_6.png",
        "start_chara1_body.png",
        "start_chara1_head_1.png",
        "start_chara1_hand.png",
        "start_effect.png",
        "start_chara2_body_1.png",
        "particle_star.png",
        "start_chara2_body_2.png",
        "start_chara2_head_body_3.png",
        "start_chara2_leg.png",
        "start_chara2_face.png",
        "start_chara2_arm_loupe.png",
        "start_chara1_head_2.png",
        "start_chara1_head_3.png",
        "tutorial_frame.png",
        "tutorial_chara.png",
        "tutorial_chara_mouth_1.png",
        "tutorial_chara_mouth_2.png",
        "tutorial_return.png",
    };
    return pictures;
}

bool stageScene::init() {
    if (!Layer::init()) return false;
    // A rescue left on its speed button may have left the whole game running fast.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    // The scroll view has to come first: the mouse counter, the room map and the opening offset
    // below all reach it through scrollView(), which finds nothing before this call.
    createScrollView();
    createMouseCounter();
    createRoomMap();
    createItemList();
    createHeader();
    createFirstAnimation();
    createParticleLayer();
    // The room opens on the third of its four screens.
    scrollView()->setContentOffset(engine::Vec2(kFirstScreenOffsetX, 0.0f), false);
    return true;
}

void stageScene::createScrollView() {
    auto* room = engine::Sprite::create("BG@2x.png");
    auto* view = engine::ui::ScrollView::create(kScreenSize, room);
    view->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    view->setPosition(engine::Vec2(0.0f, 0.0f));
    // Without the room picture the content shrinks to one screen. The mouse counter and the room
    // map copy this size, so they follow it.
    view->setContentSize(room ? room->getContentSize() : kScreenSize);
    view->setDelegate(this);
    addChild(view, kScrollViewZ, kScrollViewTag);
}

// The room's mouse hole, above the room picture and below the room map.
void stageScene::createMouseCounter() {
    auto* mice = mouseMoveLayer::create();
    mice->setContentSize(scrollView()->getContentSize());
    scrollView()->getContainer()->addChild(mice, kMouseCounterZ);
}

// The room map lies on the room picture (z 4), with this stage as its owner.
void stageScene::createRoomMap() {
    auto* map = itemMapLayer::create();
    if (!map) return;
    map->setDelegate(this);
    map->setContentSize(scrollView()->getContentSize());
    scrollView()->getContainer()->addChild(map, kRoomMapZ);
    itemMap_ = map;
}

// The list is one shared node, not made anew for each stage. It must have no parent when it
// arrives here; clearRun detaches it at the end of a run.
void stageScene::createItemList() {
    auto* itemList = itemListLayer::shareItemListManager();
    placeFullScreen(itemList);
    addChild(itemList, kItemListZ);
}

void stageScene::createHeader() {
    auto* header = engine::Sprite::create();
    header->setContentSize(engine::Size(kScreenWidth, 310.0f));
    header->setPosition(engine::Vec2(320.0f, 1086.0f));
    addChild(header, kHeaderZ, kHeaderTag);

    auto* app = AppCommon::shareAppCommon();
    // The time is refilled before the label is made from it, so the header opens on the full time
    // rather than on what the previous run left.
    app->remainingTime = AppCommon::kStageSeconds;
    auto* seconds = engine::Label::createWithBMFont("escape_timeFont.fnt", formatSeconds(app->remainingTime),
                                                    engine::TextHAlignment::LEFT);
    if (seconds) {
        // Held by its left edge, the text keeps its start at x 500 when it loses a digit, as from
        // 10.00 to 9.99.
        seconds->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        seconds->setWidth(kLabelWidth);
        seconds->setPosition(engine::Vec2(500.0f, 165.0f));
        header->addChild(seconds, kSecondsLabelZ, kSecondsLabelTag);
        secondsLabel_ = seconds;
    }
    addHeaderPictures(header);
    // A player still in the tutorial gets no cancel button and so cannot open the pause popup.
    if (app->checkedTutorial()) addCancelButton(header);
}

void stageScene::addHeaderPictures(engine::Sprite* header) {
    // A frame missing from the atlases leaves an empty sprite in its place, so the header
    // keeps its gauge and stopwatch (and the countdown its nodes to move).
    constexpr auto kFrame = buildingKit::Source::kFrame;
    constexpr int kNoTag = buildingKit::kNoTag;
    buildingKit::addPicture(header, {"escape_time_bar.png", engine::Vec2(320.0f, 155.0f), kTimeBarZ, kNoTag, kFrame});
    buildingKit::addPicture(header, {"escape_time_gauge.png", engine::Vec2(319.0f, 158.0f), kGaugeZ, kNoTag, kFrame});
    // The cover grows leftwards from the gauge's right end as the time runs out.
    auto* cover = buildingKit::sprite("escape_time_gauge_base.png", kFrame);
    cover->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    cover->setPosition(engine::Vec2(319.0f + cover->getContentSize().width / 2.0f, 158.0f));
    cover->setScaleX(0.0f);
    cover->setScaleY(1.0f);
    header->addChild(cover, kGaugeCoverZ, kGaugeCoverTag);
    auto* watch = buildingKit::addPicture(
        header, {"escape_time_watch.png", engine::Vec2(140.0f, 155.0f), kStopwatchZ, kStopwatchTag, kFrame});
    const engine::Size watchSize = watch->getContentSize();
    auto* hands = buildingKit::addPicture(
        watch, {"escape_time_clockhands.png", engine::Vec2(watchSize.width / 2.0f, watchSize.height / 2.0f + 3.0f),
                kClockHandsZ, kClockHandsTag, kFrame, engine::Vec2(0.5f, 0.2f)});
    gaugeCover_ = cover;
    stopwatch_ = watch;
    clockHands_ = hands;
}

void stageScene::addCancelButton(engine::Sprite* header) {
    auto* cancel = engine::ui::Button::create("escape_cancel.png", "", "", engine::ui::Widget::TextureResType::PLIST);
    if (!cancel) return;
    cancel->setTouchEnabled(true);
    cancel->setPosition(engine::Vec2(60.0f, 155.0f));
    cancel->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        SEManager::shareSEManager()->playButton();
        pause();
    });
    header->addChild(cancel, kCancelButtonZ);
    // Heard on the stage itself, behind its close-ups and overlays, which answer first.
    engine::ui::BackKey::listen(this, cancel);
}

void stageScene::createFirstAnimation() {
    auto* start = escapeStartLayer::create();
    if (!start) return;
    placeFullScreen(start);
    start->setDelegate(this);
    addChild(start, kStartLayerZ, kStartLayerTag);
}

void stageScene::createParticleLayer() {
    auto* particles = escapeParticleLayer::create();
    if (!particles) return;
    placeFullScreen(particles);
    addChild(particles, kParticleLayerZ);
}

void stageScene::finishEscapeStartAnimation() {
    removeChildByTag(kStartLayerTag, true);
    if (!AppCommon::shareAppCommon()->checkedTutorial()) showTutorialLayer();
    schedule(&stageScene::countTimer, kTimerInterval);
    schedule(&stageScene::prepareRescuePicture, 0.0f);
    audio()->playBackgroundMusic("Escape_BGM.mp3", false);
    audio()->setBackgroundMusicVolume(1.0f);
}

// The first-play tutorial overlay, growing in from scale 0.
void stageScene::showTutorialLayer() {
    auto* tutorial = tutorialLayer::create();
    if (!tutorial) return;
    tutorial->createEscapeLayer();
    tutorial->setDelegate(this);
    tutorial->setScale(0.0f);
    tutorial->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(tutorial, kTutorialLayerZ, kTutorialLayerTag);
    tutorial->runAction(engine::ScaleTo::create(0.2f, 1.0f));
}

void stageScene::countTimer(float dt) {
    auto* app = AppCommon::shareAppCommon();
    checkLeftTime();
    // Asked at every step from 5 seconds down; checkTutorialStatus makes sure the tutorial reacts
    // only once.
    if (app->remainingTime <= 5.0f) checkTutorialStatus();
    advanceClockHands(dt);
    const bool endsNow = app->remainingTime <= 0.0f;
    if (endsNow) {
        // Stopping the timer first keeps the end from being started a second time.
        unschedule(&stageScene::countTimer);
        showGameEndLayer();
        if (itemMap_) itemMap_->gameOver();
    }
    const float remaining = app->remainingTime;
    if (remaining <= 0.0f) app->remainingTime = 0.0f;
    updateGauge(remaining);
    if (secondsLabel_) secondsLabel_->setString(formatSeconds(app->remainingTime));
    // The label shows the time before this step's subtraction; the last step leaves the
    // record at 0 rather than one step below it.
    if (!endsNow) app->remainingTime -= dt;
    if (secondsLabel_) secondsLabel_->setWidth(kLabelWidth);
}

// In phase 0 a step of 0.01 seconds turns the hands by 1.8 degrees. A full turn restarts at
// exactly 0 and drops the excess: 359 + 1.8 gives 0, not 0.8.
void stageScene::advanceClockHands(float dt) {
    if (!clockHands_) return;
    float rotation = clockHands_->getRotation() + dt * handsSpeedForPhase(countdownPhase_);
    if (rotation >= 360.0f) rotation = 0.0f;
    clockHands_->setRotation(rotation);
}

// The cover's width is the share of time already used: with 10 of 40 seconds left, percent is 25
// and the scale 0.75. A time below zero covers the gauge completely instead of stretching past it.
void stageScene::updateGauge(float remaining) {
    if (!gaugeCover_) return;
    const float percent = remaining / AppCommon::kStageSeconds * 100.0f;
    gaugeCover_->setScaleX(percent < 0.0f ? 1.0f : (100.0f - percent) / 100.0f);
    gaugeCover_->setScaleY(1.0f);
}

// Each range includes its upper end, so exactly 30 is already phase 1 and exactly 5 is phase 4.
// The last return also catches times above 40, so a longer stage would need a new range here.
int stageScene::phaseForTime(float remaining) {
    if (remaining > 30.0f && remaining <= 40.0f) return 0;
    if (remaining > 20.0f && remaining <= 30.0f) return 1;
    if (remaining > 10.0f && remaining <= 20.0f) return 2;
    if (remaining > 5.0f && remaining <= 10.0f) return 3;
    return 4;
}

// Phase 0 gives 180 degrees per second and phase 4 gives 1080. A phase outside 0 to 4 is moved to
// the nearest end, which keeps the index inside the table.
float stageScene::handsSpeedForPhase(int phase) {
    static constexpr float kTurnsPerSecond[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f};
    const int index = phase < 0 ? 0 : (phase > 4 ? 4 : phase);
    return 360.0f * kTurnsPerSecond[index];
}

// Acts only when the phase changes. A full 40 seconds is phase 0, the starting value, so nothing
// pulses at first; the watch then pulses once on reaching 30, 20 and 10 seconds and without pause
// from 5.
void stageScene::checkLeftTime() {
    const int phase = phaseForTime(AppCommon::shareAppCommon()->remainingTime);
    if (phase == countdownPhase_) return;
    countdownPhase_ = phase;
    pulseStopwatch(phase == 4);
}

void stageScene::pulseStopwatch(bool forever) {
    if (!stopwatch_) return;
    auto* pulse = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f));
    // The endless pulse runs until showGameEndLayer stops the stopwatch's actions.
    engine::Action* action = forever ? static_cast<engine::Action*>(engine::RepeatForever::create(pulse)) : pulse;
    action->setTag(kPulseActionTag);
    stopwatch_->runAction(action);
}

// A tutorial that was never shown or is already gone gives a null pointer and is passed over. The
// isSurprised test is needed because countTimer calls this many times a second.
void stageScene::checkTutorialStatus() {
    auto* tutorial = dynamic_cast<tutorialLayer*>(getChildByTag(kTutorialLayerTag));
    if (tutorial && !tutorial->isSurprised()) tutorial->charaSurprised();
}

void stageScene::showGameEndLayer() {
    // Set before the rest, so that pause refuses to open a new popup from here on.
    timeUp_ = true;
    // Removing the popup with cleanup also stops a closing fade under way. Otherwise its callback
    // could still leave the stage while the rescue is on its way.
    if (auto* popup = getChildByTag(kPauseLayerTag)) popup->removeFromParentAndCleanup(true);
    if (stopwatch_) stopwatch_->stopAllActions();
    if (auto* finish = escapeFinishLayer::create()) {
        placeFullScreen(finish);
        addChild(finish, kFinishLayerZ, kFinishLayerTag);
    }
    scheduleOnce(&stageScene::gotoRescue, kRescueDelay);
    schedule(&stageScene::fadeOutAudio, kTimerInterval);
}

// The rescue takes this stage's place; whatever opened the stage stays below it.
void stageScene::gotoRescue(float) {
    unschedule(&stageScene::prepareRescuePicture);
    if (rescuePictures_) rescuePictures_->finish();
    rescuePictures_.reset();
    // The run's outcome is decided here, once, and travels to the rescue as a value.
    screenDoor::openRescue(itemListLayer::shareItemListManager()->checkFailurePatern().pattern);
}

// A step a frame from the countdown on, through the finish overlay: the flight's first
// pictures are made in the stage's idle time (once the content they are in has arrived).
void stageScene::prepareRescuePicture(float) {
    if (!rescuePictures_) {
        std::vector<std::string> pictures = screenDoor::rescuePictures();
        if (pictures.empty()) return;
        rescuePictures_ = std::make_unique<engine::TexturePreloader>(std::move(pictures));
    }
    rescuePictures_->step();
}

// Repeats until fadeOutStep reports that the fade is done, then takes itself off the schedule and
// stops the music.
void stageScene::fadeOutAudio(float dt) {
    if (!SEManager::shareSEManager()->fadeOutStep(dt)) return;
    unschedule(&stageScene::fadeOutAudio);
    audio()->stopBackgroundMusic(true);
}

void stageScene::pause() {
    // A touch begun on the cancel button before the time-up and ended after it must not
    // open the popup over the finish overlay.
    if (timeUp_) return;
    auto* popup = pauseLayer::create();
    if (!popup) return;
    popup->setDelegate(this);
    popup->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(popup, kPauseLayerZ, kPauseLayerTag);
}

// The answer takes effect after the 0.1 second fade, not at the press. If both buttons are pressed
// within that time, the first answer counts.
void stageScene::removeResumeLayer(bool resume) {
    auto* popup = getChildByTag(kPauseLayerTag);
    if (!popup) return;
    // A second press during the fade starts a second fade on the same popup; the first
    // fade's removal (with cleanup) stops it, so the stage reacts only once.
    auto* close = engine::CallFunc::create([this, popup, resume] {
        popup->removeFromParentAndCleanup(true);
        if (!resume) gameRestart();
    });
    popup->runAction(engine::Sequence::create(engine::FadeTo::create(0.1f, 0), close));
}

void stageScene::gameRestart() {
    audio()->stopBackgroundMusic(true);
    // The way back takes effect at the next frame; the run is over now.
    screenDoor::back();
    runEnd::clearRun();
}

// Shrinks the overlay for 0.2 seconds before removing it, so it can still be found by its tag
// during that time.
void stageScene::destroyTutorialLayer() {
    auto* tutorial = getChildByTag(kTutorialLayerTag);
    if (!tutorial) return;
    tutorial->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.0f), engine::RemoveSelf::create()));
}

// Freezes the room and hands over the offset it stopped at, so the room map works from the
// position on the screen.
void stageScene::stopScrollView() {
    scrollView()->setTouchEnabled(false);
    copyOffsetToRoomMap();
}

void stageScene::permitScroll() { scrollView()->setTouchEnabled(true); }

void stageScene::setScrollContenOffset() {
    permitScroll();
    // Jumps without animation. The target lies between -1920 and 0, so scrollViewDidScroll leaves
    // it unchanged.
    scrollView()->setContentOffset(engine::Vec2(kRoofScreenOffsetX, 0.0f), false);
    copyOffsetToRoomMap();
}

// Keeps the room's edges from coming inside the screen: x stays between -1920 and 0, y between
// -176 and 0. An x of 25 becomes 0 and one of -2000 becomes -1920.
void stageScene::scrollViewDidScroll(engine::ui::ScrollView* view) {
    engine::Vec2 offset = view->getContentOffset();
    const engine::Vec2 original = offset;
    if (offset.x > 0.0f)
        offset.x = 0.0f;
    else if (offset.x < kMinOffsetX)
        offset.x = kMinOffsetX;
    if (offset.y > 0.0f)
        offset.y = 0.0f;
    else if (offset.y < kMinOffsetY)
        offset.y = kMinOffsetY;
    // Setting the offset notifies again; the nested call finds it in range and stops.
    if (offset.x != original.x || offset.y != original.y) view->setContentOffset(offset, false);
    copyOffsetToRoomMap();
}

void stageScene::scrollViewDidZoom(engine::ui::ScrollView*) {}

// The room map places its close-ups over the visible screen from these.
void stageScene::copyOffsetToRoomMap() {
    // The scroll view gets its delegate before the room map is built, so a notification during
    // init may find no map yet.
    if (!itemMap_) return;
    const engine::Vec2 offset = scrollView()->getContentOffset();
    itemMap_->setScrollX(offset.x);
    itemMap_->setScrollOffset(offset);
}

engine::ui::ScrollView* stageScene::scrollView() const {
    // The cast is unchecked: no other child of the stage may use this tag.
    return static_cast<engine::ui::ScrollView*>(getChildByTag(kScrollViewTag));
}
