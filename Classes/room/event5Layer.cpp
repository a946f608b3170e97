/*
 * Chains two locks and two pickups, with status_ recording how far the player has come. A
 * scheduled step advances the reel, and the stop button compares its digit with the first code to
 * open the box. Taking the aircraft enables the dials; a dial press compares both digits with the
 * second code, which opens the lid so that a touch can take the honey. The dials are children of
 * the box, so the box has to be built before them, and the right dial's label doubles as the
 * reel's display until the box opens.
 */
#include "room/event5Layer.h"

#include "app/buildingKit.h"
#include "app/customButton.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "room/closeUpParts.h"
#include "room/itemSprite.h"

#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kAircraftItem = 5;
constexpr int kHoneyItem = 11;
constexpr float kDialScale = 0.8f;
constexpr float kBoxMinX = 190.0f;
constexpr float kBoxMaxX = 320.0f;
const engine::Vec2 kBoxPosition(190.0f, 628.0f);
const engine::Vec2 kOpenBoxPosition(190.0f, 622.0f);
const engine::Vec2 kAircraftPosition(200.0f, 658.0f);
const engine::Vec2 kHoneyPotPosition(500.0f, 568.0f);

// The narrow "1" sits further left so that every digit looks centred on its dial.
void showDigit(engine::Node* dial, int digit) {
    auto* label = dial ? dial->getChildByTag<engine::Label*>(event5Layer::kDigitLabelTag) : nullptr;
    if (!label) return;
    label->setString(std::to_string(digit));
    label->setPositionX(digit == 1 ? 26.5f : 33.5f);
}

void addSparkle(engine::Node* parent, int z, int tag) {
    buildingKit::addLastingParticles(parent, "item_small_particle.plist", closeUpParts::centreOf(*parent), z, tag);
}

bool touches(const engine::Node* node, const engine::Vec2& point) { return closeUpParts::isTouched(node, point); }

}  // namespace

event5Layer* event5Layer::create() { return engine::createAutoreleased<event5Layer>(); }

bool event5Layer::init() {
    if (!Layer::init()) return false;
    buildingKit::addPicture(this, {"BG_closeup5@2x.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    addSlotBox();
    addHoneyPot();
    frame_.build(this, kReturnButtonZ, [this] {
        if (delegate_) delegate_->closeUpClosed(kArea, false);
    });
    engine::bindTouchListener(this, true);
    // These take the touch's screen point as it is.
    itemSprite::declareChildArea(*this, kAircraftTag, "aircraft", engine::TouchAreaKind::HitArea,
                                 engine::TouchAreaSpace::World);
    itemSprite::declareChildArea(*this, kHoneyPotTag, "honey pot", engine::TouchAreaKind::HitArea,
                                 engine::TouchAreaSpace::World);
    itemSprite::declareChildArea(*this, kSlotBoxTag, "box", engine::TouchAreaKind::HitArea,
                                 engine::TouchAreaSpace::World);
    schedule(&event5Layer::checkCount, kReelStepSeconds);
    createSecondButton();
    return true;
}

void event5Layer::addSlotBox() {
    auto* box = buildingKit::addPicture(this, {"closeup5_slotbox_close@2x.png", kBoxPosition, 1, kSlotBoxTag});
    auto* stop =
        customButton::create(customButtonType{0}, "closeup5_stop_button_off@2x.png", "closeup5_stop_button_on@2x.png");
    if (!stop) return;
    stop->setTouchEnabled(true);
    stop->setPosition(engine::Vec2(125.0f, 175.0f));
    stop->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) pressStop();
    });
    box->addChild(stop, 2, kStopButtonTag);
}

void event5Layer::addHoneyPot() {
    // With the honey already held the pot starts open although status_ still begins as closed, so
    // checkSecondCode asks the item manager and not status_ whether the code has any work left.
    const bool honeyHeld = itemManager::shareItemManager()->checkGetItem(kHoneyItem);
    buildingKit::addPicture(this, {honeyHeld ? "closeup5_honeypot_open@2x.png" : "closeup5_honeypot_close@2x.png",
                                   kHoneyPotPosition, 5, kHoneyPotTag});
}

engine::Sprite* event5Layer::slotBox() const { return getChildByTag<engine::Sprite*>(kSlotBoxTag); }

customButton* event5Layer::dial(int tag) const {
    auto* box = slotBox();
    return box ? box->getChildByTag<customButton*>(tag) : nullptr;
}

void event5Layer::createSecondButton() {
    auto* box = slotBox();
    if (!box) return;
    struct DialLayout {
        int digit;
        int z;
        int tag;
        engine::Vec2 position;
        float labelShift;
    };
    // Each dial keeps its current digit as its button type, so the pair starts as 1 and 9. The
    // reel opens the box only on 9, so the digit it leaves on the right label agrees with that
    // dial's type. The left label's shift of -7 is the same step as from 33.5 to 26.5 in
    // showDigit.
    const DialLayout dials[] = {{1, 6, kLeftDialTag, engine::Vec2(55.0f, 70.0f), -7.0f},
                                {9, 7, kRightDialTag, engine::Vec2(120.0f, 70.0f), 0.0f}};
    for (const DialLayout& layout : dials) {
        auto* button = customButton::create(customButtonType{layout.digit}, "closeup5_countup_button_off@2x.png",
                                            "closeup5_countup_button_on@2x.png");
        if (!button) continue;
        button->setScale(kDialScale);
        button->setPosition(layout.position);
        button->setTouchEnabled(false);
        button->addTouchEventListener([this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) pressDial(button);
        });
        box->addChild(button, layout.z, layout.tag);
        auto* label = engine::Label::createWithBMFont("escape_Event5.fnt", "1", engine::TextHAlignment::LEFT);
        label->setPosition(closeUpParts::centreOf(*button) + engine::Vec2(layout.labelShift, 0.0f));
        button->addChild(label, 1, kDigitLabelTag);
    }
}

void event5Layer::setSecondButtonTouchEnabled(bool enabled) {
    for (int tag : {kLeftDialTag, kRightDialTag}) {
        if (auto* button = dial(tag)) button->setTouchEnabled(enabled);
    }
}

void event5Layer::checkCount(float) {
    reelRunning_ = true;
    // Wraps after 9 and so stays within 0 to 9: 8 gives 9, and 9 gives 0.
    reelDigit_ = reelDigit_ == 9 ? 0 : reelDigit_ + 1;
    // The right dial's window is the reel's while the box is closed.
    showDigit(dial(kRightDialTag), reelDigit_);
}

void event5Layer::pressStop() {
    // The code is tested before the toggle. On a match checkFirstCode has stopped the reel but
    // left reelRunning_ raised, so the first branch below clears the flag and the reel is not
    // started again.
    if (status_ == kEvent5BoxClosed) checkFirstCode();
    if (reelRunning_) {
        unschedule(&event5Layer::checkCount);
        reelRunning_ = false;
    } else {
        // The flag is raised only by the first step, 0.2 s from now.
        schedule(&event5Layer::checkCount, kReelStepSeconds);
    }
}

void event5Layer::checkFirstCode() {
    if (reelDigit_ != firstCode_) return;
    // The reel has to stop here, or its next step would write over the right label, which from now
    // on shows the dial's own digit. Without the stop button nothing is left to start it again.
    unschedule(&event5Layer::checkCount);
    if (auto* box = slotBox()) box->removeChildByTag(kStopButtonTag, true);
    openBox();
}

void event5Layer::openBox() {
    // While the aircraft is still to be taken, status_ remains closed and the dials stay off until
    // takeAircraft. With it already held, opening the box does that step itself, since there is no
    // aircraft to touch.
    if (!itemManager::shareItemManager()->checkGetItem(kAircraftItem)) {
        auto* aircraft =
            buildingKit::addPicture(this, {"closeup5_aircraft@2x.png", kAircraftPosition, 3, kAircraftTag});
        addSparkle(aircraft, 4, engine::Node::INVALID_TAG);
    } else {
        status_ = kEvent5AircraftTaken;
        setSecondButtonTouchEnabled(true);
    }
    if (auto* box = slotBox()) {
        box->setTexture("closeup5_slotbox_open@2x.png");
        box->setPosition(kOpenBoxPosition);
    }
}

void event5Layer::pressDial(customButton* button) {
    // Counts up only, and 9 goes to 0. From the starting 1 and 9, the code 58 needs four presses
    // on the left (2, 3, 4, 5) and nine on the right (0, 1 and on to 8).
    const int digit = (static_cast<int>(button->buttonType) + 1) % 10;
    button->buttonType = customButtonType{digit};
    showDigit(button, digit);
    checkSecondCode();
}

void event5Layer::checkSecondCode() {
    auto* left = dial(kLeftDialTag);
    auto* right = dial(kRightDialTag);
    if (!left || !right) return;
    // The left digit is the tens: 5 and 8 give 5 * 10 + 8 = 58. Dialling on afterwards does not
    // close the lid, because nothing here sets the state back.
    const int code = static_cast<int>(left->buttonType) * 10 + static_cast<int>(right->buttonType);
    if (code != secondCode_ || itemManager::shareItemManager()->checkGetItem(kHoneyItem)) return;
    status_ = kEvent5HoneyLidOpen;
    auto* pot = getChildByTag<engine::Sprite*>(kHoneyPotTag);
    if (pot) pot->setTexture("closeup5_honeypot_lid_open@2x.png");
    if (delegate_) delegate_->closeUpChanged(kArea, kEvent5HoneyLidOpen);
    // The code can be dialled again while the lid stands open: the pot keeps one sparkle.
    if (pot && !pot->getChildByTag(kPotSparkleTag)) addSparkle(pot, 4, kPotSparkleTag);
}

void event5Layer::takeAircraft() {
    // The aircraft must exist, as it is used without a check; onTouchBegan calls this after
    // finding the touch on it. The pickup comes before the removal because it is given the node.
    auto* aircraft = getChildByTag(kAircraftTag);
    status_ = kEvent5AircraftTaken;
    itemPickup::take(kAircraftItem, *aircraft);
    aircraft->removeFromParentAndCleanup(true);
    if (delegate_) delegate_->closeUpChanged(kArea, kEvent5AircraftTaken);
    setSecondButtonTouchEnabled(true);
}

void event5Layer::takeHoney() {
    auto* pot = getChildByTag<engine::Sprite*>(kHoneyPotTag);
    pot->setTexture("closeup5_honeypot_open@2x.png");
    status_ = kEvent5HoneyTaken;
    itemPickup::take(kHoneyItem, *pot);
    if (delegate_) delegate_->closeUpChanged(kArea, kEvent5HoneyTaken);
    pot->removeChildByTag(kPotSparkleTag, true);
}

bool event5Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    frame_.touchBegan(touch);
    // The aircraft is tested first. Taking it changes status_ at once, so the same finger can go
    // on to slide the box.
    if (touches(getChildByTag(kAircraftTag), frame_.touchStart())) {
        takeAircraft();
    } else if (status_ == kEvent5HoneyLidOpen && touches(getChildByTag(kHoneyPotTag), frame_.touchStart())) {
        takeHoney();
    }
    return true;
}

void event5Layer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // The box slides only between the taking of the aircraft and the opening of the lid; after
    // that it stays where it was left.
    if (status_ != kEvent5AircraftTaken && status_ != kEvent5BoxSlidAside) return;
    auto* box = slotBox();
    const engine::Vec2 point = touch->getLocation();
    if (!touches(box, point)) return;
    // The box's x follows the finger between 190, its resting place, and 320: a finger at 180
    // gives 190, one at 330 gives 320. Its y is untouched.
    box->setPositionX(std::clamp(point.x, kBoxMinX, kBoxMaxX));
    if (status_ == kEvent5AircraftTaken) status_ = kEvent5BoxSlidAside;
}

void event5Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (frame_.isSwipeDown(touch)) frame_.close();
}
