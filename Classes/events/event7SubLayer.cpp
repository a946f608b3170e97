/*
 * Shows a close-up with a belt the player can take once per run, and closes on the return button
 * or a swipe. init adds the picture, then the belt, the button and the touch listener. A touch
 * that begins on the belt records item 7 and starts its flight to the item list. The point where a
 * touch began stays in touchStart_ until the touch ends, when both points go to
 * AppCommon::checkUnderSwipe to decide whether to close. Closing itself is left to the delegate.
 */
#include "event7SubLayer.h"

#include "AppCommon.h"
#include "SEManager.h"
#include "closeUpReturnButton.h"
#include "itemSprite.h"
#include "itemManager.h"
#include "itemPickup.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {
constexpr int kBeltItem = 7;
}

event7SubLayer* event7SubLayer::create() { return engine::createAutoreleased<event7SubLayer>(); }

bool event7SubLayer::init() {
    if (!Layer::init()) return false;
    if (auto* background = engine::Sprite::create("BG_closeup7@2x.png")) {
        background->setPosition(engine::Vec2(320.0f, 568.0f));
        addChild(background, 0, kBackgroundTag);
    }
    addBelt();
    addReturnButton();
    listenToTouches();
    return true;
}

void event7SubLayer::addBelt() {
    // When the close-up is reopened after the belt was taken, there is no belt child, and the null
    // check in onTouchBegan skips the pickup.
    if (itemManager::shareItemManager()->checkGetItem(kBeltItem)) return;
    auto* belt = engine::Sprite::create("closeup7_belt@2x.png");
    if (!belt) return;
    belt->setPosition(engine::Vec2(320.0f, 418.0f));
    addChild(belt, 1, kBeltTag);
    if (auto* sparkle = engine::ParticleSystemQuad::create("item_big_particle.plist")) {
        const engine::Size size = belt->getContentSize();
        sparkle->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        belt->addChild(sparkle, 3, kBeltSparkleTag);
    }
}

void event7SubLayer::addReturnButton() {
    auto* button = closeUpReturnButton::create([this] {
        SEManager::shareSEManager()->playButton();
        if (delegate_) delegate_->removeEvent7SubLayer();
    });
    if (button) addChild(button, kReturnButtonZ);
}

void event7SubLayer::listenToTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool event7SubLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart_ = touch->getLocation();
    auto* belt = getChildByTag(kBeltTag);
    if (belt && itemSprite(*belt).isTouchPoint(touchStart_)) takeBelt();
    // Claiming every touch, on the belt or not, is what gets onTouchEnded called for it.
    return true;
}

void event7SubLayer::takeBelt() {
    auto* belt = getChildByTag(kBeltTag);
    // The pickup reads the belt's place through its parent, so it must come before the belt is
    // removed.
    itemPickup::take(kBeltItem, *belt);
    belt->removeChildByTag(kBeltSparkleTag, true);
    belt->removeFromParentAndCleanup(true);
    if (delegate_) delegate_->getEvent7SubItem();
}

void event7SubLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    touchEnd_ = touch->getLocation();
    if (AppCommon::checkUnderSwipe(touchStart_, touchEnd_) && delegate_) delegate_->removeEvent7SubLayer();
}
