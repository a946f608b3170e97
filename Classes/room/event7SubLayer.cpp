/*
 * Builds the close-up from a background, the belt if it is still to be had, and the frame with its
 * return button, then turns touches into two kinds of report to the delegate. A touch that begins
 * on the belt takes it at once, without waiting for the finger to lift. Closing, by the button or
 * a downward swipe, goes through the frame's callback.
 */
#include "room/event7SubLayer.h"

#include "app/buildingKit.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "room/closeUpParts.h"
#include "room/itemSprite.h"

#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"

namespace {
constexpr int kBeltItem = 7;
}

event7SubLayer* event7SubLayer::create() { return engine::createAutoreleased<event7SubLayer>(); }

bool event7SubLayer::init() {
    if (!Layer::init()) return false;
    buildingKit::addPicture(this, {"BG_closeup7@2x.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    addBelt();
    // Closing is reported as unsolved even after the belt was taken, because the belt has its own
    // report, closeUpChanged().
    frame_.build(this, kReturnButtonZ, [this] {
        if (delegate_) delegate_->closeUpClosed(kArea, false);
    });
    engine::bindTouchListener(this, true);
    itemSprite::declareChildArea(*this, kBeltTag, "belt", engine::TouchAreaKind::HitArea,
                                 engine::TouchAreaSpace::World);
    return true;
}

void event7SubLayer::addBelt() {
    if (itemManager::shareItemManager()->checkGetItem(kBeltItem)) return;
    auto* belt = buildingKit::addPicture(this, {"closeup7_belt@2x.png", engine::Vec2(320.0f, 418.0f), 1, kBeltTag});
    buildingKit::addLastingParticles(belt, "item_big_particle.plist", closeUpParts::centreOf(*belt), 3,
                                     kBeltSparkleTag);
}

bool event7SubLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    frame_.touchBegan(touch);
    auto* belt = getChildByTag(kBeltTag);
    if (closeUpParts::isTouched(belt, frame_.touchStart())) takeBelt();
    return true;
}

// Uses the belt child without a null test, so it may only run while the belt is still on the
// layer. The pickup comes first because it is handed the sprite, and the delegate is told last,
// when the belt is already gone.
void event7SubLayer::takeBelt() {
    auto* belt = getChildByTag(kBeltTag);
    itemPickup::take(kBeltItem, *belt);
    belt->removeChildByTag(kBeltSparkleTag, true);
    belt->removeFromParentAndCleanup(true);
    if (delegate_) delegate_->closeUpChanged(kArea, kBeltTaken);
}

void event7SubLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (frame_.isSwipeDown(touch)) frame_.close();
}
