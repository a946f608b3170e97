/*
 * Draws the corner's egg and drum, with the bread added in hard mode, and changes them in answer
 * to two custom events. The frying event carries a pointer to an Event4_Status, which picks the
 * egg's picture and starts or stops the smoke made in update(). The drum event needs no data: its
 * arrival alone opens the drum. Both subscriptions are made in init() and dropped in the
 * destructor.
 */
#include "room/eventDrumLayer.h"

#include "app/AppCommon.h"
#include "app/buildingKit.h"
#include "room/event4Layer.h"
#include "room/fogPuffSprite.h"

#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kMaxPuffDistance = 99;

engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

// Takes the pointer by reference so that the member itself becomes null and a second call does
// nothing. The listener is released only after its removal, so the dispatcher is still given a
// live object.
void dropListener(engine::EventListenerCustom*& listener) {
    if (!listener) return;
    events()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

}  // namespace

eventDrumLayer* eventDrumLayer::create() { return engine::createAutoreleased<eventDrumLayer>(); }

bool eventDrumLayer::init() {
    if (!Layer::init()) return false;
    addPictures();
    listenToTouches();
    subscribe();
    return true;
}

// If init() failed before subscribe(), both pointers are still null and nothing is dropped.
eventDrumLayer::~eventDrumLayer() {
    dropListener(fryingListener_);
    dropListener(drumListener_);
}

void eventDrumLayer::addPictures() {
    buildingKit::addPicture(this, {"closeup4_egg@2x.png",
                                   engine::Vec2(0.0f, 478.0f),
                                   0,
                                   kEggTag,
                                   buildingKit::Source::kFile,
                                   {0.5f, 0.5f},
                                   0.5f,
                                   90.0f});
    // The bread lies one step below the drum, 2 against 3, so the closed drum is drawn over it.
    if (AppCommon::shareAppCommon()->hardMode != 0) {
        buildingKit::addPicture(this, {"Bread@2x.png", engine::Vec2(60.0f, 190.0f), 2, kBreadTag});
    }
    buildingKit::addPicture(this, {"drum_close@2x.png", engine::Vec2(55.0f, 195.0f), 3, kDrumTag});
}

void eventDrumLayer::listenToTouches() { engine::claimTouches(this, false); }

void eventDrumLayer::subscribe() {
    fryingListener_ = events()->addCustomEventListener(event4Layer::kEventName, [this](engine::EventCustom* event) {
        // An event without a status is ignored.
        if (const auto* status = static_cast<const Event4_Status*>(event->getUserData())) changeEvent4Status(*status);
    });
    drumListener_ =
        events()->addCustomEventListener(kDrumEventName, [this](engine::EventCustom*) { changeEvent8Status(); });
    // Each retain is matched by the release in dropListener().
    fryingListener_->retain();
    drumListener_->retain();
}

engine::Sprite* eventDrumLayer::egg() const { return getChildByTag<engine::Sprite*>(kEggTag); }

// Smoke starts when the egg lands and stops when it is taken or burnt. The done state changes only
// the picture, so an egg left in the pan goes on smoking.
void eventDrumLayer::changeEvent4Status(Event4_Status status) {
    auto* sprite = egg();
    switch (status) {
    case kEvent4Landed:
        if (sprite) {
            sprite->setTexture("closeup4_fried_egg@2x.png");
            sprite->setPosition(engine::Vec2(80.0f, 473.0f));
            // The puffs are children of the egg and turn with it, so only an unrotated egg sends
            // them upwards in the corner as well.
            sprite->setRotation(0.0f);
        }
        scheduleUpdate();
        break;
    case kEvent4Taken:
        unscheduleUpdate();
        if (sprite) sprite->removeFromParentAndCleanup(true);
        break;
    case kEvent4Done:
        if (sprite) sprite->setTexture("closeup4_fried_egg_adust@2x.png");
        break;
    case kEvent4Burnt: unscheduleUpdate(); break;
    default: break;
    }
}

void eventDrumLayer::changeEvent8Status() {
    removeChildByTag(kBreadTag, true);
    if (auto* drum = getChildByTag<engine::Sprite*>(kDrumTag)) {
        drum->setTexture("drum_open@2x.png");
        // The open drum has its own place, 50 to the right of the closed one and 20 lower.
        drum->setPosition(engine::Vec2(105.0f, 175.0f));
    }
}

// A puff lives 0.7 seconds, so at 60 frames a second about 42 hang on the egg at once. Being its
// children, they vanish with it when it is taken.
void eventDrumLayer::update(float) {
    if (auto* sprite = egg()) fogPuffSprite::emitFrom(sprite, 1, kSmokeTag, kMaxPuffDistance);
}
