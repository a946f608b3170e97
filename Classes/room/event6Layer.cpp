/*
 * Counts the dishes being held and opens the lobster when the count reaches three. Touches that
 * begin switch on the per-frame update and lift dishes; the update compares the count and, once
 * per layer, calls clearEvent, which adds the trumpet for a later touch to take. The end or
 * cancelling of any touch resets the whole table. heldCount_ must equal the number of dishes whose
 * held flag is set, so liftDishesAt and resetTouchItem change both together.
 */
#include "room/event6Layer.h"

#include "app/AppCommon.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "room/closeUpParts.h"
#include "room/itemSprite.h"

#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"

#include <string>

namespace {

constexpr int kTrumpetItem = 6;

struct DishLayout {
    const char* image;
    int tag;
    engine::Vec2 home;
};

const DishLayout kDishes[event6Layer::kDishCount] = {
    {"chicken@2x.png", event6Layer::kChickenTag, engine::Vec2(110.0f, 488.0f)},
    {"manga_meat@2x.png", event6Layer::kMeatTag, engine::Vec2(210.0f, 618.0f)},
    {"ham@2x.png", event6Layer::kHamTag, engine::Vec2(300.0f, 468.0f)},
};

}  // namespace

event6Layer* event6Layer::create() { return engine::createAutoreleased<event6Layer>(); }

bool event6Layer::init() {
    if (!Layer::init()) return false;
    postDefaultSprite();
    engine::bindMultiTouchListener(this);
    itemSprite::declareChildArea(*this, kTrumpetTag, "trumpet");
    return true;
}

void event6Layer::postDefaultSprite() {
    for (int i = 0; i < kDishCount; ++i) {
        homes_[i] = kDishes[i].home;
        auto* dish = event6ItemSprite::create(kDishes[i].image, i);
        // A dish whose image fails is left out, so its place in dishes_ can differ from its index;
        // homes_ is therefore read by index. The count can then no longer reach three.
        if (!dish) continue;
        dish->setPosition(homes_[i]);
        // The z-order of each dish is its tag.
        addChild(dish, kDishes[i].tag, kDishes[i].tag);
        itemSprite::declareArea(*dish, "dish " + std::to_string(i));
        dishes_.pushBack(dish);
    }
    buildingKit::addPicture(this, {"lobster@2x.png", engine::Vec2(410.0f, 668.0f), 4, kLobsterTag});
}

void event6Layer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    auto* app = AppCommon::shareAppCommon();
    // The roof view takes touches it cannot swallow; the tutorial keeps the table still.
    if (app->closeUpLock || !app->checkedTutorial()) return;
    scheduleUpdate();
    for (auto* touch : touches) liftDishesAt(convertTouchToNodeSpace(touch));
    for (auto* touch : touches) takeTrumpetAt(convertTouchToNodeSpace(touch));
}

void event6Layer::liftDishesAt(const engine::Vec2& point) {
    for (auto* dish : dishes_) {
        // A held dish is skipped, so a second finger on it neither counts nor lifts it again.
        if (dish->held || !dish->isTouchPoint(point)) continue;
        SEManager::shareSEManager()->playButton();
        dish->setPositionY(dish->getPositionY() + kLift);
        dish->held = true;
        ++heldCount_;
    }
}

void event6Layer::takeTrumpetAt(const engine::Vec2& point) {
    auto* trumpet = getChildByTag(kTrumpetTag);
    if (!closeUpParts::isTouched(trumpet, point)) return;
    itemPickup::take(kTrumpetItem, *trumpet);
    trumpet->removeFromParentAndCleanup(true);
}

void event6Layer::update(float) {
    // All three must be held in the same frame. cleared_ then keeps later frames from adding
    // another trumpet.
    if (cleared_ || heldCount_ != kDishCount) return;
    cleared_ = true;
    clearEvent();
}

void event6Layer::clearEvent() {
    // With the trumpet already held, only the lobster's picture changes.
    if (!itemManager::shareItemManager()->checkGetItem(kTrumpetItem)) {
        auto* trumpet = buildingKit::addPicture(this, {"trumpet@2x.png", engine::Vec2(440.0f, 658.0f), 5, kTrumpetTag});
        buildingKit::addLastingParticles(trumpet, "item_small_particle.plist",
                                         closeUpParts::centreOf(*trumpet) + engine::Vec2(0.0f, 30.0f), 7,
                                         engine::Node::INVALID_TAG);
    }
    if (auto* lobster = getChildByTag<engine::Sprite*>(kLobsterTag)) lobster->setTexture("lobster_break@2x.png");
}

void event6Layer::resetTouchItem() {
    unscheduleUpdate();
    heldCount_ = 0;
    for (auto* dish : dishes_) {
        dish->held = false;
        // The position comes from homes_ and not from taking off the lift, so a dish that was
        // never raised does not sink: the chicken goes from 518 back to 488, or stays at 488.
        dish->setPosition(homes_[dish->index]);
    }
}

void event6Layer::onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) { resetTouchItem(); }

// A touch the system takes away (the app going to the background, say) lets go of the
// dishes as a lifted finger does, so no finger stays counted.
void event6Layer::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) { resetTouchItem(); }
