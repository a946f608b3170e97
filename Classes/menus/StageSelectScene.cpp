/*
 * Builds the stage select from tagged children and keeps them in step with the current page. A
 * page turn passes through onPageTurned, which records it in modePage_, to setGameMode, which
 * refreshes the caption, start button, character and lights while pages and arrows rest. A start
 * press sets starting_, locks the controls and counts the run; a timer then fades the music,
 * finishes loading the stage's pictures and opens the stage. The same layer may be entered again
 * afterwards, and onEnter then lifts the lock. Children found by tag must exist first, which fixes
 * the order in init.
 */
#include "menus/StageSelectScene.h"

#include "app/AdWebView.h"
#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "app/failureRecord.h"
#include "app/jsonManager.h"
#include "app/screenDoor.h"
#include "items/itemListLayer.h"
#include "items/itemManager.h"
#include "items/stageGeometry.h"
#include "menus/newBadge.h"
#include "menus/stageScrollLayer.h"
#include "menus/stageSelectPageView.h"

#include "engine/actions/ActionsCamera.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexturePreloader.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/ImageView.h"

#include <string>

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

constexpr float kCentreX = stageGeometry::kScreenWidth / 2.0f;
constexpr float kTimerInterval = 0.01f;
constexpr float kTurnSeconds = 0.2f;
// The start button's centre, and the stage picture the page view lines up with.
const engine::Vec2 kStartButtonCentre(kCentreX, 563.0f);
constexpr float kStagePictureCentreY = 753.0f;
constexpr float kPageViewRaise = 10.0f;
constexpr float kArrowY = 763.0f;
// The log button's loupe, with Dide peeking through its lens.
const engine::Vec2 kLoupeCentre(118.0f, 238.0f);
// The character stands on the stage floor of the background.
const engine::Vec2 kCharacterFoot(kCentreX, 150.0f);

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

// Pages count from 0 but the pictures from 1, so page 2 gives stage_chara_3.png.
std::string characterImage(int page) { return "stage_chara_" + std::to_string(page + 1) + ".png"; }

}  // namespace

engine::Scene* StageSelectScene::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(StageSelectScene::create());
    return scene;
}

StageSelectScene* StageSelectScene::create() { return engine::createAutoreleased<StageSelectScene>(); }

bool StageSelectScene::init() {
    if (!Layer::init()) return false;
    addDecoration();
    addCharacterAndLights();
    addPages();
    addLogButton();
    addButtons();
    captionStrip()->setExpansionAnimation(captionStrip()->caption(1));
    // The caption strip never takes touches of its own; it follows the page view.
    captionStrip()->setTouchEnabled(false);
    // Must follow addButtons: the ad takes its height from the start button's box and would miss
    // it if the button came later.
    showBannerAd();
    // The run's hint is drawn from the configuration's hint texts.
    itemListLayer::setHintTextSource([] { return jsonManager::shareJsonManager()->hints(); });
    scheduleUpdate();
    return true;
}

void StageSelectScene::addDecoration() {
    buildingKit::addPicture(this,
                            {"stage_background.png", engine::Vec2(kCentreX, stageGeometry::kScreenHeight / 2.0f), 0});
    buildingKit::addPicture(this, {"stage_stage_select.png", engine::Vec2(383.0f, 1052.0f), 1});
    buildingKit::addPicture(this, {"stage_robot_hands.png", engine::Vec2(kCentreX, 540.0f), 7});
    buildingKit::addPicture(this, {"stage_tower.png", engine::Vec2(560.0f, 210.0f), 14});
}

void StageSelectScene::addCharacterAndLights() {
    if (auto* character = engine::Sprite::create(characterImage(0))) {
        character->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        character->setPosition(kCharacterFoot);
        addChild(character, 8, kCharacterTag);
    }
    if (auto* eye = buildingKit::addPicture(
            this, {"stage_robot_eye_light.png", engine::Vec2(560.0f, 470.0f), 6, kEyeLightTag})) {
        eye->setOpacity(0);
    }
    const struct {
        const char* image;
        float x;
        int tag;
    } spotlights[] = {{"stage_spotlight_left.png", 130.0f, kLeftSpotlightTag},
                      {"stage_spotlight_right.png", 510.0f, kRightSpotlightTag}};
    for (const auto& light : spotlights) {
        if (auto* sprite = buildingKit::addPicture(this, {light.image, engine::Vec2(light.x, 400.0f), 4, light.tag})) {
            sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
        }
    }
}

void StageSelectScene::addPages() {
    auto* pages = stageSelectPageView::create();
    const auto* firstPage = pages->getPage(0);
    // A first page 400 points high puts the view at y = 753 - 200 + 10 = 563. With no first page
    // the height counts as 0 instead of a null page being read.
    const float pageHeight = firstPage ? firstPage->getContentSize().height : 0.0f;
    pages->setContentSize(engine::Size(stageGeometry::kScreenWidth, pageHeight));
    // Ten points above the bottom of the first stage picture centred at (320, 753).
    pages->setPosition(engine::Vec2(0.0f, kStagePictureCentreY - pageHeight / 2.0f + kPageViewRaise));
    pages->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { onPageTurned(); });
    addChild(pages, 3, kPageViewTag);

    auto* captions = stageScrollLayer::create();
    captions->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(captions, 5, kCaptionStripTag);
}

void StageSelectScene::addLogButton() {
    buildingKit::addPicture(this, {"stage_loupe_base.png", kLoupeCentre, 9});
    // A second sprite of the same picture at the same point serves as the stencil, so Dide shows
    // just inside the base's outline. With a threshold of 0 the fully transparent pixels are the
    // ones that cut.
    if (auto* stencil = engine::Sprite::create("stage_loupe_base.png")) {
        stencil->setPosition(kLoupeCentre);
        auto* lens = engine::ClippingNode::create(stencil);
        lens->setAlphaThreshold(0.0f);
        if (auto* dide = engine::Sprite::create("stage_dide.png")) {
            dide->setPosition(kLoupeCentre);
            lens->addChild(dide);
            // Ten points down and ten up add up to zero, so the endless repeat does not drift from
            // the loupe's centre.
            auto* bob = engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, -10.0f)),
                                                 engine::MoveBy::create(1.0f, engine::Vec2(0.0f, 10.0f)));
            dide->runAction(engine::RepeatForever::create(bob));
        }
        addChild(lens, 10);
    }
    if (auto* loupe = customButton::create(customButtonType{0}, "stage_loupe.png", "")) {
        loupe->setPosition(kLoupeCentre + engine::Vec2(20.0f, -20.0f));
        loupe->onTouchEnd([this] {
            if (!starting_) screenDoor::openLog();
        });
        addChild(loupe, 11);
        // Kept as a plain pointer because this child has no tag; the layer owns it. It stays null
        // when the button could not be made.
        logButton_ = loupe;
    }
    buildingKit::addPicture(this, {"stage_text_kurorekishi.png", kLoupeCentre + engine::Vec2(20.0f, -130.0f), 12});
    if (auto* badge = newBadge::create(0.0f)) {
        badge->setPosition(kLoupeCentre + engine::Vec2(80.0f, 80.0f));
        addChild(badge, 13, kNewBadgeTag);
    }
}

void StageSelectScene::addButtons() {
    if (auto* start = customButton::create(customButtonType{0}, "stage_start_button.png", "")) {
        start->setPosition(kStartButtonCentre);
        const engine::Size size = start->getContentSize();
        if (auto* effect = engine::Sprite::create("stage_start_button_effect.png")) {
            effect->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
            effect->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(0.7f, 0), engine::FadeTo::create(0.7f, 255))));
            start->addChild(effect, 0, kStartEffectTag);
        }
        start->addTouchEventListener([this](engine::Ref*, TouchType type) {
            // BEGAN hides the glow and CANCELED brings it back. ENDED leaves it hidden, and
            // setStartEnabled decides on it again when the scene is next entered.
            auto* effect = startButton()->getChildByTag(kStartEffectTag);
            if (type == TouchType::BEGAN && effect) effect->setVisible(false);
            if (type == TouchType::CANCELED && effect) effect->setVisible(true);
            if (type == TouchType::ENDED) onStartPressed();
        });
        addChild(start, 18, kStartButtonTag);
    }
    addArrow(kLeftArrowTag, 50.0f, false);
    addArrow(kRightArrowTag, stageGeometry::kScreenWidth - 50.0f, true);
    if (auto* back = customButton::create(customButtonType{0}, "log_return.png", "")) {
        const engine::Size size = back->getContentSize();
        // Places the button by its edges: at 100 by 80 points its centre is (60, height - 55),
        // which leaves 10 points on the left and 15 above.
        back->setPosition(
            engine::Vec2(size.width / 2.0f + 10.0f, stageGeometry::kScreenHeight - size.height / 2.0f - 15.0f));
        back->onTouchEnd([this] {
            if (!starting_) screenDoor::back();
        });
        addChild(back, 18);
        backButton_ = back;
        engine::ui::BackKey::listen(this, back);
    }
    if (auto* balloon =
            buildingKit::addPicture(this, {"stage_balloon_1.png", engine::Vec2(kCentreX, 700.0f), 19, kBalloonTag})) {
        balloon->setVisible(false);
    }
}

// One picture serves both arrows: mirrored flips it and turns the step from -1 to 1. The step is
// added to the page current at the time of the press, so from page 1 the arrows lead to 0 and 2.
// setStartButton hides the arrow that would leave that range.
void StageSelectScene::addArrow(int tag, float x, bool mirrored) {
    auto* arrow = customButton::create(customButtonType{0}, "stage_left_botton.png", "");
    if (!arrow) return;
    arrow->setFlippedX(mirrored);
    arrow->setPosition(engine::Vec2(x, kArrowY));
    const int step = mirrored ? 1 : -1;
    arrow->onTouchEnd([this, step] {
        if (!starting_) pageView()->scrollToPage(pageView()->getCurrentPageIndex() + step);
    });
    addChild(arrow, 18, tag);
}

void StageSelectScene::onEnter() {
    Layer::onEnter();
    if (starting_) comeBackFromRun();
    // Needed on every entry, since the run just played may have cleared the normal mode and
    // unlocked the hard page without a page turn.
    setStartButton();
    // The rescue may have left the whole game running fast.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    showNewBadgeIfSomethingIsNew();
    if (bannerView_) bannerView_->setVisible(true);
    startMusicIfSilent();
}

// The pages rested while the run started; a page that was still turning then is the page
// the player now sees, so it becomes the page acted on.
void StageSelectScene::comeBackFromRun() {
    // The order matters: onPageTurned returns at once while starting_ is set, and it must come
    // after setTouchEnabled(true) because a changed page rests the pages again for its animation.
    starting_ = false;
    setTouchEnabled(true);
    setMenuButtonsEnabled(true);
    onPageTurned();
}

void StageSelectScene::onExit() {
    if (bannerView_) bannerView_->setVisible(false);
    Layer::onExit();
}

void StageSelectScene::showNewBadgeIfSomethingIsNew() {
    if (auto* badge = getChildByTag(kNewBadgeTag)) {
        badge->setVisible(failureRecord::hasUnopened());
    }
}

void StageSelectScene::startMusicIfSilent() {
    if (!audio()->isBackgroundMusicPlaying()) audio()->playBackgroundMusic("Title_BGM.mp3", true);
    audio()->setBackgroundMusicVolume(1.0f);
}

void StageSelectScene::update(float) {
    // The first page's x stands for the scroll offset, so copying it each frame moves the captions
    // with a half-finished swipe too.
    if (const auto* firstPage = pageView()->getPage(0)) captionStrip()->setScrollPosition(firstPage->getPositionX());
    // The stage's pictures are made while the player chooses, a step a frame (once the
    // content they are in has arrived).
    if (!stagePictures_) {
        std::vector<std::string> pictures = screenDoor::stagePictures();
        if (pictures.empty()) return;
        stagePictures_ = std::make_unique<engine::TexturePreloader>(std::move(pictures));
    }
    stagePictures_->step();
}

// Writes the page's mode into the shared hardMode and decides whether a run may start. On the hard
// page with the normal mode uncleared, hardMode becomes 1 while the button is grey and the first
// balloon shows. The coming-soon page leaves hardMode as it was and shows the second balloon.
void StageSelectScene::setStartButton() {
    auto* app = AppCommon::shareAppCommon();
    const auto page = pageView()->getCurrentPageIndex();
    bool open = page == kNormalPage;
    const char* balloonImage = nullptr;
    if (page == kNormalPage) {
        app->hardMode = 0;
    } else if (page == kHardPage) {
        app->hardMode = 1;
        open = app->isClearedNormalMode();
        if (!open) balloonImage = "stage_balloon_1.png";
    } else {
        balloonImage = "stage_balloon_2.png";
    }
    if (auto* left = getChildByTag(kLeftArrowTag)) left->setVisible(page != kNormalPage);
    if (auto* right = getChildByTag(kRightArrowTag)) right->setVisible(page != kComingSoonPage);
    setStartEnabled(open);
    if (auto* balloon = static_cast<engine::Sprite*>(getChildByTag(kBalloonTag))) {
        balloon->setVisible(balloonImage != nullptr);
        if (balloonImage) balloon->setTexture(balloonImage);
    }
}

void StageSelectScene::setStartEnabled(bool enabled) {
    auto* start = startButton();
    if (!start) return;
    start->loadTextureNormal(enabled ? "stage_start_button.png" : "stage_start_button_gray.png");
    start->setTouchEnabled(enabled);
    if (auto* effect = start->getChildByTag(kStartEffectTag)) effect->setVisible(enabled);
}

void StageSelectScene::onPageTurned() {
    // The mode of a run being started is settled.
    if (starting_) return;
    const int page = static_cast<int>(pageView()->getCurrentPageIndex());
    // A swipe that springs back may report the page already recorded, and without this test the
    // animations would play for it.
    if (page == modePage_) return;
    modePage_ = page;
    setGameMode();
}

void StageSelectScene::setGameMode() {
    captionStrip()->getPageNumber(modePage_);
    setStartButton();
    turnCharacter(modePage_);
    swingSpotlights();
    if (auto* eye = getChildByTag(kEyeLightTag)) {
        eye->runAction(engine::Sequence::create(engine::FadeTo::create(kTurnSeconds, 255),
                                                engine::FadeTo::create(kTurnSeconds, 0)));
    }
    // Pages and arrows rest while the change plays; the right spotlight's end lets them go.
    setTouchEnabled(false);
}

void StageSelectScene::turnCharacter(int page) {
    auto* character = static_cast<engine::Sprite*>(getChildByTag(kCharacterTag));
    if (!character) return;
    // Runs after the first turn of 90 degrees, when the picture is edge-on and the change goes
    // unseen. The action belongs to the character, so the captured pointer is valid while it runs;
    // page is copied and a later turn does not alter it.
    auto* swap = engine::CallFunc::create([character, page] { character->setTexture(characterImage(page)); });
    character->runAction(engine::Sequence::create(engine::OrbitCamera::create(kTurnSeconds, 0.0f, 90.0f), swap,
                                                  engine::OrbitCamera::create(0.0f, 0.0f, 0.0f),
                                                  engine::OrbitCamera::create(kTurnSeconds, 0.0f, 0.0f)));
}

void StageSelectScene::swingSpotlights() {
    // Two halves of 0.2 seconds each: the light dims to 127 by the halfway angle and is back at
    // 255 after the full circle. Negative angles send the right light round the other way.
    const auto swing = [](float half, float whole) {
        return engine::Sequence::create(engine::Spawn::create(engine::FadeTo::create(kTurnSeconds, 127),
                                                              engine::RotateTo::create(kTurnSeconds, half)),
                                        engine::Spawn::create(engine::FadeTo::create(kTurnSeconds, 255),
                                                              engine::RotateTo::create(kTurnSeconds, whole)));
    };
    if (auto* left = getChildByTag(kLeftSpotlightTag)) left->runAction(swing(180.0f, 360.0f));
    if (auto* right = getChildByTag(kRightSpotlightTag)) {
        // This callback ends the rest setGameMode began, so it has to stay last in the sequence.
        // The start button is not part of that rest: if it was pressed during the swing, starting_
        // is set and the lock must hold until the scene is entered again.
        right->runAction(engine::Sequence::create(swing(-180.0f, -360.0f), engine::CallFunc::create([this] {
                                                      if (!starting_) setTouchEnabled(true);
                                                  })));
    }
}

// Switches the page view, its pages, their pictures and the two arrows together, since touch is a
// flag on each widget and one left on would still answer. The start, log and return buttons are
// not covered.
void StageSelectScene::setTouchEnabled(bool enabled) {
    auto* pages = pageView();
    pages->setTouchEnabled(enabled);
    for (auto* page : pages->getPages()) {
        page->setTouchEnabled(enabled);
        if (auto* image = dynamic_cast<engine::ui::Widget*>(page->getChildByTag(stageSelectPageView::kImageTag))) {
            image->setTouchEnabled(enabled);
        }
    }
    for (const int tag : {kLeftArrowTag, kRightArrowTag}) {
        if (auto* arrow = dynamic_cast<engine::ui::Widget*>(getChildByTag(tag))) arrow->setTouchEnabled(enabled);
    }
    captionStrip()->setTouchEnabled(false);
}

void StageSelectScene::onStartPressed() {
    // Only the first press counts; the fade to the stage is already under way.
    if (starting_) return;
    starting_ = true;
    // A swipe during the fade would change the mode of a run already counted.
    setTouchEnabled(false);
    // Nor may the log or the return button answer a press with a click that does nothing.
    setMenuButtonsEnabled(false);
    startRun();
}

void StageSelectScene::setMenuButtonsEnabled(bool enabled) {
    for (engine::ui::Widget* button : {logButton_, backButton_}) {
        if (button) button->setTouchEnabled(enabled);
    }
}

// Defined here because the header just forward-declares TexturePreloader, and unique_ptr needs the
// complete type to delete it.
StageSelectScene::~StageSelectScene() = default;

// Counts the run before the stage opens, in the counter of its own mode: after four hard runs the
// count becomes 5, and the tracker gets "playcount", "hard" and "5". modePage_ fixes the mode
// first, because the counter is picked by hardMode. The timer started last carries on from here.
void StageSelectScene::startRun() {
    auto* app = AppCommon::shareAppCommon();
    if (modePage_ == kHardPage)
        app->hardMode = 1;
    else if (modePage_ == kNormalPage)
        app->hardMode = 0;
    const bool hard = app->hardMode == 1;
    const int count = (hard ? app->replayCountHardMode() : app->replayCountNormalMode()) + 1;
    if (hard)
        app->setRePlayCountHardMode(count);
    else
        app->setRePlayCountNormalMode(count);
    NativeCodeLauncher::gaiEventTracker("playcount", hard ? "hard" : "normal", std::to_string(count).c_str());
    // Sent once: the count goes from 0 to 1 here, so later starts fail the test.
    if (app->checkedTutorial() && app->normalPlayCount() == 0) {
        NativeCodeLauncher::gaiEventTrackerNotLabel("tutorial", "end");
        app->setNormalPlayCount(1);
    }
    itemManager::shareItemManager()->setEventItem();
    schedule(&StageSelectScene::fadeOutAudio, kTimerInterval);
}

// Runs on the timer until fadeOutStep reports the end. Each earlier tick loads one step of
// pictures and returns; the last one loads what remains and opens the stage.
void StageSelectScene::fadeOutAudio(float dt) {
    if (!SEManager::shareSEManager()->fadeOutStep(dt)) {
        if (stagePictures_) stagePictures_->step();
        return;
    }
    if (stagePictures_) stagePictures_->finish();
    stagePictures_.reset();
    // Without this the timer would fire again and open the stage a second time.
    unschedule(&StageSelectScene::fadeOutAudio);
    audio()->stopBackgroundMusic(true);
    screenDoor::openStage();
    if (bannerView_) bannerView_->pageReload();
}

// The rectangle page hangs from 10 points below the start button.
void StageSelectScene::showBannerAd() {
    bannerView_ = AdWebView::create(AdWebView::kRectangle, engine::Vec2::ZERO, AdWebView::bannerUrl("stage_rec.html"));
    if (!bannerView_) return;
    // The anchor at the top left makes the y set below the ad's upper edge. A start button 100
    // points high, centred at 563, ends at 513, so the ad begins at 503.
    bannerView_->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    if (auto* start = getChildByTag(kStartButtonTag)) {
        bannerView_->setPositionY(start->getBoundingBox().getMinY() - 10.0f);
    }
    addChild(bannerView_, AdWebView::kZOrder);
}

// The cast is unchecked, so kPageViewTag must stay with the page view alone; the same holds for
// the tags of the two lookups below.
stageSelectPageView* StageSelectScene::pageView() const {
    return static_cast<stageSelectPageView*>(getChildByTag(kPageViewTag));
}

stageScrollLayer* StageSelectScene::captionStrip() const {
    return static_cast<stageScrollLayer*>(getChildByTag(kCaptionStripTag));
}

customButton* StageSelectScene::startButton() const {
    return static_cast<customButton*>(getChildByTag(kStartButtonTag));
}
