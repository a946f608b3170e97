/*
 * Takes the egg from its resting place to taken or burnt, with status_ deciding which input
 * counts. A move drags the raw egg, and reaching the pan starts the per-frame update, which adds
 * up the time and steps the state on by its thresholds. A touch on the egg can then take it or
 * stop the clock. Landing, burning, taking and a touch on the burnt egg are broadcast through
 * notify; the steps to frying and to done are not. Leaving marks the layer as hidden but does not
 * stop the update.
 */
#include "room/event4Layer.h"

#include "app/AppCommon.h"
#include "app/buildingKit.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "room/closeUpParts.h"
#include "room/fogPuffSprite.h"
#include "room/itemSprite.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kEggItem = 4;
constexpr float kEggTurn = 90.0f;
constexpr float kLandSeconds = 0.3f;
constexpr float kPanY = 453.0f;
constexpr float kFriedX = 350.0f;
constexpr float kLabelWidth = 140.0f;
constexpr int kMaxPuffDistance = 99;
const engine::Vec2 kLabelPosition(320.0f, 558.0f);

std::string formatted(const char* format, float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, format, seconds);
    return text;
}

}  // namespace

event4Layer* event4Layer::create() { return engine::createAutoreleased<event4Layer>(); }

engine::Rect event4Layer::panArea() { return engine::Rect(280.0f, 498.0f, 120.0f, 200.0f); }
engine::Vec2 event4Layer::eggHome() { return engine::Vec2(180.0f, 460.0f); }

bool event4Layer::init() {
    if (!Layer::init()) return false;
    buildingKit::addPicture(this, {"BG_closeup4@2x.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    addEgg();
    frame_.build(this, kReturnButtonZ, [this] { leave(); });
    touchListener_ = engine::bindTouchListener(this, true);
    // The egg and the pan are tested against the touch's screen point as it is.
    itemSprite::declareChildArea(*this, kEggTag, "egg", engine::TouchAreaKind::HitArea, engine::TouchAreaSpace::World);
    addTouchArea({"pan", engine::TouchAreaKind::DropTarget, engine::TouchAreaSpace::World, [] { return panArea(); }});
    return true;
}

void event4Layer::addEgg() {
    // With item 4 already held there is no egg node at all, so egg() gives null and its callers
    // have to check it.
    if (itemManager::shareItemManager()->checkGetItem(kEggItem)) return;
    buildingKit::addPicture(
        this, {"closeup4_egg@2x.png", eggHome(), 2, kEggTag, buildingKit::Source::kFile, {0.5f, 0.5f}, 1.0f, kEggTurn});
}

engine::Sprite* event4Layer::egg() const { return getChildByTag<engine::Sprite*>(kEggTag); }

void event4Layer::startCooking() {
    status_ = kEvent4Landed;
    auto* label = engine::Label::createWithBMFont("escape_timeFont.fnt", formatted("%2.f", elapsed_),
                                                  engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    label->setWidth(kLabelWidth);
    label->setPosition(kLabelPosition);
    addChild(label, 3, kTimerLabelTag);
    scheduleUpdate();
    if (auto* sprite = egg()) {
        // The fall is straight down: an egg that enters at x 300 reaches (300, 453) in 0.3 s, and
        // only then does the callback set the fried picture upright at (350, 453). The plain
        // sprite pointer holds because the sprite itself runs the action.
        auto* fry = engine::CallFunc::create([sprite] {
            sprite->setTexture("closeup4_fried_egg@2x.png");
            sprite->setPosition(engine::Vec2(kFriedX, kPanY));
            sprite->setRotation(0.0f);
        });
        sprite->runAction(engine::Sequence::create(
            engine::MoveTo::create(kLandSeconds, engine::Vec2(sprite->getPositionX(), kPanY)), fry));
    }
    notify();
}

void event4Layer::update(float dt) {
    elapsed_ += dt;
    // Both ends of the done window belong to it: 15.99 is frying, 16.0 and 17.0 are done, 17.01 is
    // burnt.
    if (elapsed_ < kDoneSeconds) {
        status_ = kEvent4Frying;
    } else if (elapsed_ <= kBurntSeconds) {
        status_ = kEvent4Done;
    } else {
        // status_ still holds the previous frame's state here, so this branch runs once, on the
        // frame that leaves the done window. With the assignment below moved in front of it, the
        // burnt picture and the broadcast would not come.
        if (status_ == kEvent4Done) {
            if (auto* sprite = egg()) sprite->setTexture("closeup4_fried_egg_adust@2x.png");
            // The stove in the room reads 4 here: the moment of burning.
            notify();
        }
        status_ = kEvent4Burnt;
    }
    if (auto* label = getChildByTag<engine::Label*>(kTimerLabelTag)) label->setString(formatted("%.2f", elapsed_));
    if (auto* sprite = egg()) fogPuffSprite::emitFrom(sprite, 4, kSmokeTag, kMaxPuffDistance);
}

void event4Layer::event4Success() {
    // The clock stops first, since a later update would overwrite the taken state. The sprite goes
    // last because the pickup still uses it.
    unscheduleUpdate();
    status_ = kEvent4Taken;
    auto* sprite = egg();
    if (sprite) itemPickup::take(kEggItem, *sprite);
    notify();
    if (sprite) sprite->removeFromParentAndCleanup(true);
}

// status_ stays burnt and the egg stays in the pan, so a further touch on it broadcasts the burnt
// state again.
void event4Layer::event4TimeOver() {
    unscheduleUpdate();
    notify();
}

void event4Layer::showEvent4Layer() {
    shown_ = true;
    if (touchListener_) touchListener_->setSwallowTouches(true);
}

// The listener is still used after the delegate call, so the delegate must not destroy the layer
// inside closeUpClosed.
void event4Layer::leave() {
    shown_ = false;
    if (delegate_) delegate_->closeUpClosed(kArea, false);
    // Hidden, the layer must not keep the room from its touches.
    if (touchListener_) touchListener_->setSwallowTouches(false);
}

void event4Layer::notify() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventName, &status_);
}

bool event4Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // While the roof view is open the touch goes on to whatever lies below.
    if (AppCommon::shareAppCommon()->closeUpLock) return false;
    frame_.touchBegan(touch);
    if (shown_) touchEgg();
    return true;
}

void event4Layer::touchEgg() {
    auto* sprite = egg();
    if (!sprite || !closeUpParts::isTouched(sprite, frame_.touchStart())) return;
    if (status_ == kEvent4Done) {
        event4Success();
    } else if (status_ == kEvent4Burnt) {
        event4TimeOver();
    }
}

void event4Layer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    auto* sprite = egg();
    if (!shown_ || status_ != kEvent4Raw || !sprite) return;
    const engine::Vec2 point = touch->getLocation();
    // The finger may have landed elsewhere and slid onto the egg; the egg's position is then set
    // to the finger's point.
    if (!closeUpParts::isTouched(sprite, point)) return;
    sprite->setPosition(point);
    if (panArea().containsPoint(point)) startCooking();
}

void event4Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (frame_.isSwipeDown(touch)) {
        frame_.close();
        return;
    }
    auto* sprite = egg();
    if (shown_ && status_ == kEvent4Raw && sprite) sprite->setPosition(eggHome());
}
