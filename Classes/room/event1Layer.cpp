/*
 * Runs a button-order puzzle with a hint on a draggable slider. Releases on the red buttons add
 * values to input_, which is compared with answer_ once both have the same length: a match calls
 * solve, anything else empties the input. The layer's own touch handlers move the slider, take the
 * stone and pass swipes to frame_. state_ decides what reacts: buttons and slider while it is
 * kUnsolved, the stone while it is kSolved.
 */
#include "room/event1Layer.h"

#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "items/stageGeometry.h"
#include "room/answerList.h"
#include "room/closeUpDelegate.h"
#include "room/closeUpParts.h"
#include "room/itemSprite.h"

#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Log.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace {

constexpr int kHighestButtonValue = 2;
constexpr int kStoneZ = 1;
constexpr int kStoneAboveFrameZ = 9;
constexpr int kArrowZ = 10;
constexpr float kSliderGap = 35.0f;
constexpr float kBottomButtonLift = 35.0f;
constexpr float kArrowLeft = 75.0f;
constexpr float kArrowsBelowTop = 200.0f;
constexpr int kReturnButtonZ = 8;
constexpr float kSwingSeconds = 1.0f;
constexpr float kSwingDegrees = 90.0f;
constexpr float kHintInterval = 0.001f;
constexpr float kSparkleScale = 0.7f;
const engine::Vec2 kPhotoOffset(0.5f, 16.5f);

const char* const kRedOff = "closeup2_laputa_button_red_off@2x.png";
const char* const kRedOn = "closeup2_laputa_button_red_on@2x.png";
const char* const kSliderOff = "closeup2_laputa_button_blue_off@2x.png";
const char* const kSliderOn = "closeup2_laputa_button_blue_on@2x.png";
const char* const kPhoto = "closeup2_laputa_photo@2x.png";
const char* const kPhotoRising = "closeup2_laputa_photo_rising@2x.png";

}  // namespace

event1Layer* event1Layer::create() { return engine::createAutoreleased<event1Layer>(); }

bool event1Layer::init() {
    if (!Layer::init()) return false;
    // Has to come before addPictures, which builds the hint's file name from answerIndex_.
    chooseAnswer();
    addPictures();
    frame_.build(this, kReturnButtonZ, [this] {
        if (delegate_) delegate_->closeUpClosed(kArea, false);
    });
    touchListener_ = engine::bindTouchListener(this, true);
    itemSprite::declareChildArea(*this, kSliderTag, "slider");
    return true;
}

void event1Layer::chooseAnswer() {
    const answerList::Choice choice = answerList::choose("Mystery1", kHighestButtonValue);
    answer_ = choice.values;
    answerIndex_ = choice.index;
}

void event1Layer::addPictures() {
    const engine::Vec2 centre = buildingKit::screenCentre();
    buildingKit::addPicture(this, {"BG_closeup2@2x.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    auto* frame = buildingKit::sprite("closeup2_laputa_photo_frame@2x.png", buildingKit::Source::kFile);
    const engine::Size frameSize = frame->getContentSize();
    // The frame's box in the layer's space, centred on the screen: with a centre of (320, 480), a
    // 400 by 300 frame starts at (120, 330). Stone, slider and buttons are placed around it but
    // are not children of the frame, so they stay put when it swings.
    const engine::Rect frameRect(centre.x - frameSize.width / 2.0f, centre.y - frameSize.height / 2.0f, frameSize.width,
                                 frameSize.height);
    const float frameMidY = frameRect.origin.y + frameSize.height / 2.0f;

    // With item 1 already held there is no stone, so each later lookup of kStoneTag has to allow
    // for null.
    if (!itemManager::shareItemManager()->checkGetItem(1)) {
        auto* stone =
            buildingKit::addPicture(this, {"hikouseki@2x.png", engine::Vec2(centre.x, frameMidY), kStoneZ, kStoneTag});
        auto* sparkle = buildingKit::addLastingParticles(stone, "item_small_particle.plist",
                                                         closeUpParts::centreOf(*stone), 2, engine::Node::INVALID_TAG);
        if (sparkle) sparkle->setScale(kSparkleScale);
    }

    // The frame swings about its lower-left corner when the order is right.
    frame->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    frame->setPosition(frameRect.origin);
    addChild(frame, 4, kFrameTag);
    // Photo and hint are children of the frame, so their position counts from its lower-left
    // corner and they turn with it.
    const engine::Vec2 photoPosition(frameSize.width / 2.0f + kPhotoOffset.x, frameSize.height / 2.0f + kPhotoOffset.y);
    buildingKit::addPicture(frame, {kPhoto, photoPosition, 5, kPhotoTag});
    const std::string hintFile = engine::format("closeup2_laputa_hint%d@2x.png", answerIndex_ + 1);
    buildingKit::addPicture(frame, {hintFile, photoPosition, 6, kHintTag})->setOpacity(0);

    sliderX_ = frameRect.getMaxX() + kSliderGap;
    sliderRestY_ = frameMidY;
    buildingKit::addPicture(this, {kSliderOff, engine::Vec2(sliderX_, sliderRestY_), 7, kSliderTag});
    addRedButtons(frameRect);
}

void event1Layer::addRedButtons(const engine::Rect& frame) {
    for (int tag = kBottomButtonTag; tag <= kTopButtonTag; ++tag) {
        auto* button = customButton::create(customButtonType{0}, kRedOff, kRedOn);
        if (!button) continue;
        const engine::Size size = button->getContentSize();
        const float midX = frame.getMidX();
        const float midY = frame.getMidY();
        // With centred anchors the half size sets a button's edge against the frame's; the bottom
        // one is then lifted to overlap. For a frame bottom at 330 and a button 80 high, y is 330
        // - 40 + 35 = 325.
        switch (tag) {
        case kBottomButtonTag:
            button->setPosition(engine::Vec2(midX, frame.origin.y - size.height / 2.0f + kBottomButtonLift));
            break;
        case kLeftButtonTag: button->setPosition(engine::Vec2(frame.origin.x - size.width / 2.0f, midY)); break;
        default: button->setPosition(engine::Vec2(midX, frame.getMaxY() + size.height / 2.0f)); break;
        }
        button->setTouchEnabled(true);
        const int value = tag - kBottomButtonTag;
        button->addTouchEventListener([this, value](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) pressRedButton(value);
        });
        addChild(button, 7, tag);
    }
}

// input_ and arrows_ grow together, one value and one arrow per accepted press. Presses after the
// solution are dropped, so the winning arrows stay on show.
void event1Layer::pressRedButton(int value) {
    if (state_ != kUnsolved) return;
    input_.push_back(value);
    auto* arrow = buildingKit::sprite("big_arrow@2x.png", buildingKit::Source::kFile);
    // The arrow is drawn pointing down: a quarter turn per value points it at the button.
    arrow->setRotation(static_cast<float>(value) * 90.0f);
    // Counted after the push, so k starts at 1: arrows 60 wide stand at x 135, 195, 255 and so on.
    const float k = static_cast<float>(input_.size());
    arrow->setPosition(
        engine::Vec2(k * arrow->getContentSize().width + kArrowLeft, stageGeometry::kScreenHeight - kArrowsBelowTop));
    addChild(arrow, kArrowZ);
    arrows_.push_back(arrow);
    // A wrong value is only noticed at full length: for the answer 0, 2, 1, the input 0, 1 stays
    // and 0, 1, 1 is cleared.
    if (input_.size() == answer_.size()) checkAnswer();
}

void event1Layer::checkAnswer() {
    // The empty test matters because checkAnswer is public: called with both lists empty, it would
    // otherwise solve the puzzle.
    if (!answer_.empty() && input_ == answer_) {
        solve();
    } else {
        clearInput();
    }
}

void event1Layer::solve() {
    state_ = kSolved;
    if (auto* frame = getChildByTag(kFrameTag)) {
        frame->runAction(engine::EaseBackOut::create(engine::RotateTo::create(kSwingSeconds, kSwingDegrees)));
    }
    // The stone comes in front of the frame and the buttons; only the arrows stay above it.
    if (auto* stone = getChildByTag(kStoneTag)) reorderChild(stone, kStoneAboveFrameZ);
    for (int tag = kBottomButtonTag; tag <= kTopButtonTag; ++tag) {
        if (auto* button = getChildByTag<engine::ui::Button*>(tag)) button->setEnabled(false);
    }
}

void event1Layer::clearInput() {
    input_.clear();
    for (engine::Sprite* arrow : arrows_) arrow->removeFromParentAndCleanup(true);
    arrows_.clear();
}

bool event1Layer::isOnChild(int tag, const engine::Vec2& point) const {
    return closeUpParts::isTouched(getChildByTag(tag), point);
}

// The start point is stored first because onTouchEnded asks frame_ about a swipe. Returning true
// keeps the later events of this touch coming.
bool event1Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    frame_.touchBegan(touch);
    if (state_ == kUnsolved && isOnChild(kSliderTag, convertTouchToNodeSpace(touch))) pressSlider();
    return true;
}

void event1Layer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    if (state_ == kUnsolved && isOnChild(kSliderTag, point)) dragSlider(point);
}

void event1Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Read before the slider snaps back, so that pulling the slider down is never taken
    // for a swipe that closes the close-up.
    const auto* slider = getChildByTag(kSliderTag);
    // The exact float comparison holds because the slider is put at rest with this same value, in
    // addPictures, dragSlider and releaseSlider.
    const bool sliderAtRest = !slider || slider->getPositionY() == sliderRestY_;
    releaseSlider();
    if (sliderAtRest && frame_.isSwipeDown(touch)) {
        frame_.close();
        return;
    }
    if (state_ == kSolved && isOnChild(kStoneTag, convertTouchToNodeSpace(touch))) takeStone();
}

void event1Layer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void event1Layer::pressSlider() {
    if (auto* frame = getChildByTag(kFrameTag)) closeUpParts::setImage(frame->getChildByTag(kPhotoTag), kPhotoRising);
    closeUpParts::setImage(getChildByTag(kSliderTag), kSliderOn);
    SEManager::shareSEManager()->playButton();
}

void event1Layer::dragSlider(const engine::Vec2& point) {
    auto* slider = getChildByTag(kSliderTag);
    if (!slider) return;
    // The slider follows the finger down only, by at most 80. With a rest height of 480, a finger
    // at 500 gives 480, one at 430 gives 430, and one at 390 gives 400 and starts the fade.
    float y = std::min(point.y, sliderRestY_);
    if (point.y < sliderRestY_ - kSliderPull) {
        y = sliderRestY_ - kSliderPull;
        if (!isScheduled(&event1Layer::countTimer)) schedule(&event1Layer::countTimer, kHintInterval);
    }
    slider->setPosition(engine::Vec2(sliderX_, y));
}

void event1Layer::countTimer(float) {
    auto* frame = getChildByTag(kFrameTag);
    auto* hint = frame ? frame->getChildByTag(kHintTag) : nullptr;
    if (!hint) return;
    // The sum is an int, so it can pass 255 and be capped before the cast: 240 + 15 gives 255, and
    // the next step stays there. From 0 it takes 17 steps.
    hint->setOpacity(static_cast<uint8_t>(std::min(255, hint->getOpacity() + kHintFadeStep)));
}

void event1Layer::releaseSlider() {
    auto* slider = getChildByTag(kSliderTag);
    // The images are put back before the rest test, since a press without a drag lights the slider
    // without moving it.
    closeUpParts::setImage(slider, kSliderOff);
    auto* frame = getChildByTag(kFrameTag);
    if (frame) closeUpParts::setImage(frame->getChildByTag(kPhotoTag), kPhoto);
    if (!slider || slider->getPositionY() == sliderRestY_) return;
    slider->setPosition(engine::Vec2(sliderX_, sliderRestY_));
    if (auto* hint = frame ? frame->getChildByTag(kHintTag) : nullptr) hint->setOpacity(0);
    unschedule(&event1Layer::countTimer);
}

void event1Layer::takeStone() {
    auto* stone = getChildByTag(kStoneTag);
    if (!stone) return;
    state_ = kStoneTaken;
    // The stone is handed to the pickup before it is removed, since removal can free it. Its
    // sparkle is a child and goes with it.
    itemPickup::take(1, *stone);
    stone->removeFromParentAndCleanup(true);
}
