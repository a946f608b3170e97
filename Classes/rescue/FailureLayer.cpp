/*
 * Runs the game-over screen as a chain of callbacks. init builds the crash scene at once; the end
 * of the character's growth starts the flash, and the flash at full white starts the game-over
 * view, which is built behind the white before it fades. If the character or the flash is missing,
 * the next stage is called directly, so the view still appears. Parts are found again by tag,
 * while the letters are kept in a list that one timer drops and two later timers wave.
 */
#include "rescue/FailureLayer.h"

#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/failureRecord.h"
#include "app/jsonManager.h"
#include "app/moziAnimation.h"
#include "app/tutorialLayer.h"
#include "rescue/FailureLayerDelegate.h"
#include "rescue/escapeHintLayer.h"
#include "rescue/rescueRoute.h"

#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"

#include <cstdio>

namespace {

// Shared by the character's growth, the flash's rise and fall, the tint's fade and the plate's
// growth. With all pictures loaded, the game-over view is built 0.3 + 0.3 = 0.6 s after the start.
constexpr float kStepSeconds = 0.3f;
constexpr float kGrownScale = 3.5f;
constexpr float kUpsideDownScale = 1.2f;

// The letters start above the screen, drop to 936 and hop back up to 966.
constexpr float kLetterStartY = 1236.0f;
constexpr float kLetterLandY = 936.0f;
constexpr float kLetterRestY = 966.0f;
constexpr float kLetterLeft = 32.0f;
constexpr float kLetterOverlap = 25.0f;
// The gaps before "OVER" and before "!!".
constexpr float kWordGap = 10.0f;
// Indexes into kLetterFiles: 4 is the "O" of "OVER" and 8 the first "!". A change to the letters
// must move these too.
constexpr size_t kWordStarts[] = {4, 8};
constexpr const char* kLetterFiles[FailureLayer::kLetterCount] = {
    "rescue_g.png", "rescue_a.png", "rescue_m.png", "rescue_e.png",           "rescue_o.png",
    "rescue_v.png", "rescue_e.png", "rescue_r.png", "rescue_exclamation.png", "rescue_exclamation.png"};
constexpr float kDropInterval = 0.01f;
constexpr float kWaveInterval = 1.8f;
// Ten letters start 0.08 s apart, so the last starts about 0.72 s after the first and moves for
// twice 0.2 s. That ends near 1.12 s, inside the 1.8 s wave interval, so one wave is over before
// the next begins.
constexpr float kWaveLetterInterval = 0.08f;
constexpr float kWaveDepth = 30.0f;
constexpr float kWaveHalfSeconds = 0.2f;

const engine::Vec2 kPlatePosition{320.0f, 260.0f};
constexpr const char* kDescriptionFont = "FOT-KurokaneStd-EB.ttf";
constexpr float kDescriptionSize = 40.0f;
const engine::Color3B kDescriptionColour{153, 76, 0};

constexpr float kButtonLift = 110.0f;

void setTimeScaleToNormal() { engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f); }

// Pattern 3 gives "failure_3.png". The longest int has 11 characters, which makes 24 with the
// fixed text and the terminator, so the buffer holds any pattern.
std::string pictureOfPattern(int patternNo) {
    char name[32];
    std::snprintf(name, sizeof name, "failure_%d.png", patternNo);
    return name;
}

}  // namespace

FailureLayer* FailureLayer::create(int pattern, const rescueRoute::Route& route) {
    return engine::createAutoreleased<FailureLayer>(pattern, route);
}

bool FailureLayer::init(int pattern, const rescueRoute::Route& route) {
    if (!Layer::init()) return false;
    pattern_ = pattern;
    route_ = route;
    auto* app = AppCommon::shareAppCommon();
    app->setFirstfailure(true);
    // The scheduler is shared with the flight, which may have left it at its fast-forward scale;
    // without this the crash would play too fast.
    setTimeScaleToNormal();
    failureRecord::markReached(pattern_);
    startFailureAnimation();
    return true;
}

void FailureLayer::startFailureAnimation() {
    buildingKit::addPicture(this, {route_.background, buildingKit::screenCentre(), 0, kBackgroundTag});
    if (route_.tint) addTint();
    addPulsingEffect();
    dropExclamationMark();
    // The flash must be in place before the character: if the character's picture is missing,
    // addCharacter goes straight to finishExpansionAnimation, which looks the flash up by its tag.
    addFlash();
    addCharacter(route_.upsideDown);
}

void FailureLayer::addTint() {
    auto* tint = engine::Sprite::create("orange_base.png");
    if (!tint) return;
    tint->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    tint->setPosition(engine::Vec2(0.0f, 0.0f));
    tint->setBlendFunc(engine::BlendFunc::ADDITIVE);
    addChild(tint, 5, kTintTag);
}

void FailureLayer::addPulsingEffect() {
    auto* effect = buildingKit::addPicture(this, {"failure_effect.png", buildingKit::screenCentre(), 2, kEffectTag});
    if (!effect) return;
    effect->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.4f), engine::ScaleTo::create(0.1f, 1.0f))));
}

void FailureLayer::dropExclamationMark() {
    auto* mark = buildingKit::addPicture(this, {"failure_explamation.png", engine::Vec2(210.0f, 1236.0f), 2});
    if (!mark) return;
    // The fall of 0.2 s and the hop of 0.1 s together last as long as the character's growth.
    mark->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, engine::Vec2(210.0f, 858.0f)),
                                             engine::MoveTo::create(0.1f, engine::Vec2(210.0f, 908.0f))));
}

void FailureLayer::addFlash() {
    if (auto* flash =
            buildingKit::addPicture(this, {"failure_white_base.png", buildingKit::screenCentre(), 6, kFlashTag}))
        flash->setOpacity(0);
}

// The failing character grows towards the player; the flash follows when it is done.
void FailureLayer::addCharacter(bool upsideDown) {
    auto* character = engine::Sprite::create("failure_chara.png");
    if (!character) {
        finishExpansionAnimation();
        return;
    }
    character->setAnchorPoint(engine::Vec2(0.58f, 0.6f));
    character->setPosition(engine::Vec2(320.0f, 368.0f));
    // Upside down, the growth starts from 1.2 instead of 1 but ends at the same 3.5, since ScaleTo
    // takes an absolute target.
    if (upsideDown) {
        character->setScale(kUpsideDownScale);
        character->setRotation(-180.0f);
    }
    addChild(character, 1, kCharacterTag);
    character->runAction(engine::Sequence::create(engine::ScaleTo::create(kStepSeconds, kGrownScale),
                                                  engine::CallFunc::create([this] { finishExpansionAnimation(); })));
}

void FailureLayer::finishExpansionAnimation() {
    auto* flash = getChildByTag(kFlashTag);
    if (!flash) {
        finishAlphaAnimation();
        return;
    }
    flash->runAction(engine::Sequence::create(engine::FadeTo::create(kStepSeconds, 255),
                                              engine::CallFunc::create([this] { finishAlphaAnimation(); })));
}

// Called when the flash is fully white, so the removal of the character and the building of the
// game-over view are hidden; the fade-out then uncovers the result.
void FailureLayer::finishAlphaAnimation() {
    removeChildByTag(kCharacterTag, true);
    removeChildByTag(kEffectTag, true);
    if (auto* flash = getChildByTag(kFlashTag)) {
        // The fade-in sequence that made this call still belongs to the flash; it is cleared so
        // that only the fade-out works on the opacity.
        flash->stopAllActions();
        flash->runAction(
            engine::Sequence::create(engine::FadeTo::create(kStepSeconds, 0), engine::RemoveSelf::create()));
    }
    if (auto* tint = getChildByTag(kTintTag)) tint->runAction(engine::FadeTo::create(kStepSeconds, 0));
    createGameOverlayer();
}

void FailureLayer::createGameOverlayer() {
    setTimeScaleToNormal();
    auto* app = AppCommon::shareAppCommon();
    buildingKit::addPicture(this, {pictureOfPattern(pattern_), buildingKit::screenCentre(), 4, kPictureTag});
    addLetters();
    schedule(&FailureLayer::moziAnimation, kDropInterval);
    addTextPlate(pattern_);
    addButtons();
    // The flag is set when the tutorial is closed, not here, so showing it does not yet count as
    // having seen it.
    if (!app->checkedTutorial()) showFailureTutorial();
    // The flight's skip button sets skipUsed before it brings up this screen, so a skipped flight
    // is followed by an interstitial.
    if (app->skipUsed) AdManager::getInstance()->showInterstitial();
}

// "GAME OVER!!": each letter overlaps the one before by 25 points, with a little more room
// before each word.
void FailureLayer::addLetters() {
    float previousRight = kLetterLeft;
    for (size_t i = 0; i < static_cast<size_t>(kLetterCount); ++i) {
        auto* letter = engine::Sprite::create(kLetterFiles[i]);
        // A missing picture takes no room, as previousRight stays where it was, and the list gets
        // no null for the timers to meet.
        if (!letter) continue;
        const float width = letter->getContentSize().width;
        // With letters 100 wide, the first centre is 32 + 50 - 25 = 57 and its right edge 107, so
        // the second centre is 107 + 50 - 25 = 132. The fifth, the "O", would be at 357 and moves
        // to 367 with the word gap, which also shifts all letters after it.
        float x = previousRight + width / 2.0f - kLetterOverlap;
        for (const size_t start : kWordStarts) x += i == start ? kWordGap : 0.0f;
        letter->setPosition(engine::Vec2(x, kLetterStartY));
        addChild(letter, 7);
        letterSprites.push_back(letter);
        previousRight = x + width / 2.0f;
    }
}

void FailureLayer::moziAnimation(float) {
    // Each tick drops one letter. The tick after the last letter swaps this timer for the wave's;
    // with an empty list that is the very first tick.
    if (dropIndex >= static_cast<int>(letterSprites.size())) {
        unschedule(&FailureLayer::moziAnimation);
        schedule(&FailureLayer::moziMoveAnimation, kWaveInterval);
        return;
    }
    ::moziAnimation::dropIn(letterSprites[static_cast<size_t>(dropIndex++)], kLetterLandY, kLetterRestY);
}

// Starts one wave. The per-letter timer stops itself and rewinds waveIndex at the end, so the next
// wave begins with the first letter again.
void FailureLayer::moziMoveAnimation(float) { schedule(&FailureLayer::moziUpDownAnimation, kWaveLetterInterval); }

void FailureLayer::moziUpDownAnimation(float) {
    if (waveIndex >= static_cast<int>(letterSprites.size())) {
        unschedule(&FailureLayer::moziUpDownAnimation);
        waveIndex = 0;
        return;
    }
    auto* letter = letterSprites[static_cast<size_t>(waveIndex++)];
    // The two moves cancel out, 30 down and 30 up, so the letter returns to its height and
    // repeated waves do not make it drift.
    letter->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(kWaveHalfSeconds, engine::Vec2(0.0f, -kWaveDepth))),
        engine::EaseSineInOut::create(engine::MoveBy::create(kWaveHalfSeconds, engine::Vec2(0.0f, kWaveDepth)))));
}

void FailureLayer::addTextPlate(int patternNo) {
    auto* plate = engine::Sprite::create("complete_text_base.png");
    if (!plate) return;
    plate->setPosition(kPlatePosition);
    plate->setScale(0.0f);
    addChild(plate, 4);
    // The content size ignores the scale, so the parts can be laid out while the plate is still at
    // scale 0. As children of the plate, the sides and the text grow with it.
    const engine::Size size = plate->getContentSize();
    buildingKit::addPicture(plate, {"complete_text_base_side.png", engine::Vec2(0.0f, size.height / 2.0f), 0});
    buildingKit::addPicture(plate, {"complete_text_base_side.png", engine::Vec2(size.width, size.height / 2.0f), 0});

    const std::string text = jsonManager::shareJsonManager()->failDesc(patternNo);
    description_ = engine::Label::createWithTTF(text, kDescriptionFont, kDescriptionSize, engine::Size::ZERO,
                                                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (description_) {
        description_->setColor(kDescriptionColour);
        description_->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f - 17.0f));
        plate->addChild(description_, 4);
    }
    plate->runAction(engine::ScaleTo::create(kStepSeconds, 1.0f));
}

// Three buttons side by side; with the advertising switched off only the way back is
// offered, in the middle place. A platform without offer walls (a desktop window, a page)
// leaves the more-games place empty rather than show a button that does nothing.
void FailureLayer::addButtons() {
    returnButton_ = addButton("rescue_button_retuen.png", &FailureLayer::pressReturnButton);
    engine::ui::BackKey::listen(this, returnButton_);
    hintButton_ = addButton("rescue_button_hint.png", &FailureLayer::pressHintButton);
    gameButton_ = addButton("rescue_button_game.png", &FailureLayer::pressGameButton);
    if (!returnButton_) return;
    const engine::Size size = returnButton_->getContentSize();
    const float y = size.height / 2.0f + kButtonLift;
    // The return button's width sets all three places. At 190 wide the centres are 109.5, 314 and
    // 518.5, which leaves 14.5 before the first button and between neighbours of the same width.
    const float places[] = {size.width / 2.0f + 14.5f, 1.5f * size.width + 29.0f, 2.5f * size.width + 43.5f};
    const bool enable = AdManager::getInstance()->isEnabled();
    returnButton_->setPosition(engine::Vec2(enable ? places[0] : places[1], y));
    if (hintButton_) {
        hintButton_->setPosition(engine::Vec2(places[1], y));
        // With advertising off, the return button takes this middle place, so the hint button has
        // to be hidden in just that case.
        hintButton_->setVisible(enable);
    }
    if (gameButton_) {
        gameButton_->setPosition(engine::Vec2(places[2], y));
        gameButton_->setVisible(enable && AdManager::getInstance()->platformAds().offerWalls);
    }
}

engine::ui::Button* FailureLayer::addButton(const char* frame, void (FailureLayer::*press)()) {
    // PLIST makes the button look the name up among the loaded sprite frames, not as a picture
    // file. The member pointer lets one listener serve all three buttons.
    auto* button = engine::ui::Button::create(frame, "", "", engine::ui::Widget::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setTouchEnabled(true);
    button->addTouchEventListener([this, press](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) (this->*press)();
    });
    addChild(button, 9);
    return button;
}

void FailureLayer::pressReturnButton() {
    SEManager::shareSEManager()->playButton();
    if (delegate_) delegate_->returnToTop();
}

void FailureLayer::pressHintButton() {
    // An open popup is found by its tag, so a second press neither opens another nor plays the
    // sound.
    if (getChildByTag(kHintTag)) return;
    SEManager::shareSEManager()->playButton();
    openHintPopup();
}

void FailureLayer::pressGameButton() {
    SEManager::shareSEManager()->playButton();
    AdManager::getInstance()->showWall();
}

void FailureLayer::openHintPopup() {
    auto* hint = escapeHintLayer::create(pattern_);
    if (!hint) return;
    hint->setDelegate(this);
    hint->setPosition(engine::Vec2(0.0f, 0.0f));
    hint->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    addChild(hint, 8, kHintTag);
}

// The tutorial's last line, growing in a second after the game-over screen appears.
void FailureLayer::showFailureTutorial() {
    auto* tutorial = tutorialLayer::create();
    if (!tutorial) return;
    tutorial->createFailureLayer();
    tutorial->setDelegate(this);
    tutorial->setScale(0.0f);
    tutorial->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(tutorial, 10, kTutorialTag);
    tutorial->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.2f, 1.0f)));
}

void FailureLayer::destryEscapeHintLayer() { removeChildByTag(kHintTag, true); }

void FailureLayer::destroyTutorialLayer() {
    removeChildByTag(kTutorialTag, true);
    // Marks the tutorial as seen, so createGameOverlayer leaves it out while the flag stays set.
    AppCommon::shareAppCommon()->setCheckedTutorial(true);
}
