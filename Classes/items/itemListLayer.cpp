/*
 * Flies taken items into four slots and turns the slot levels into the result of a run.
 * updateEventItem puts the picture on the layer, startEventItemAnimation moves it while a timer
 * draws the trail, and the landing hands over to the slot's level animation. checkFailurePatern
 * reads those levels, so an item still in flight is not yet counted in them. The mode, the failure
 * pattern and the hint text live in AppCommon, the list of taken numbers in itemManager.
 */
#include "items/itemListLayer.h"

#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "items/detailItem.h"
#include "items/itemManager.h"
#include "items/outcomeRules.h"
#include "items/stageGeometry.h"

#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"
#include "engine/services/Random.h"

#include <algorithm>

namespace {

using Levels = itemListLayer::Levels;

itemListLayer* gInstance = nullptr;

constexpr float kTrailInterval = 0.01f;
constexpr float kLiftSeconds = 0.1f;
constexpr float kLiftHeight = 50.0f;
constexpr float kFlightSeconds = 0.4f;
constexpr const char* kSlotIcons[itemListLayer::kSlotCount] = {"escape_icon_dide.png", "escape_icon_plane.png",
                                                               "escape_icon_bread.png", "escape_icon_stone.png"};

// Only the value 1 means hard. itemManager::setEventItem makes the same test when it chooses the
// hot spots, so the two must agree.
bool isHardMode() { return AppCommon::shareAppCommon()->hardMode == 1; }

// A short or missing hint list is a configuration error; it shows no hint rather than
// reading past the list.
std::string hintTextAt(const std::vector<std::string>& hints, int index) {
    if (index < 0 || static_cast<size_t>(index) >= hints.size()) return "";
    return hints[static_cast<size_t>(index)];
}

}  // namespace

itemListLayer* itemListLayer::shareItemListManager() {
    if (!gInstance) gInstance = new itemListLayer();
    return gInstance;
}

itemListLayer* itemListLayer::existingItemListManager() { return gInstance; }

// Each entry is slot, picture, item number: item 7 flies the belt picture into slot 0. Numbers 1
// to 12 occur once each, three to a slot. The hint table in outcomeRules groups the same numbers
// by slot, so moving an item means changing both.
itemListLayer::itemListLayer()
    : eventItems_{
          {3, "hikouseki@2x.png", 1},
          {1, "closeup1_model_aircraft_caseless@2x.png", 2},
          {0, "closeup3_book_goggles@2x.png", 3},
          {2, "closeup4_fried_egg@2x.png", 4},
          {1, "closeup5_aircraft@2x.png", 5},
          {3, "hikouseki@2x.png", 11},
          {0, "trumpet@2x.png", 6},
          {0, "closeup7_belt@2x.png", 7},
          {1, "closeup5_aircraft@2x.png", 12},
          {2, "Bread@2x.png", 8},
          {2, "door_witch_bread@2x.png", 9},
          {3, "hikouseki@2x.png", 10},
      } {
    Layer::init();
    addSlots();
}

void itemListLayer::addSlots() {
    for (int i = 0; i < kSlotCount; ++i) {
        auto* slot = detailItem::create(i, kSlotIcons[i]);
        slot->setPosition(engine::Vec2(stageGeometry::slotLeft(i), 0.0f));
        addChild(slot);
        // A plain pointer: the slot is kept alive as a child of this layer, so it must stay
        // attached while slots_ is in use.
        slots_[static_cast<size_t>(i)] = slot;
    }
}

void itemListLayer::updateEventItem(int itemNumber, const engine::Vec2& from) {
    const eventItem* item = findEventItem(itemNumber);
    if (!item) return;
    auto* picture = engine::Sprite::create(item->picture);
    // A missing picture must not cost the player the item: an empty sprite flies instead.
    if (!picture) picture = engine::Sprite::create();
    picture->setPosition(from);
    addChild(picture, stageGeometry::kFlyingItemZ, kFlyingItemTag);
    startEventItemAnimation(picture, stageGeometry::flightTarget(item->slot), itemNumber);
}

void itemListLayer::startEventItemAnimation(engine::Sprite* sprite, const engine::Vec2& target, int itemNumber) {
    SEManager::shareSEManager()->playGetItem();
    schedule(&itemListLayer::startItemRootParticleEffect, kTrailInterval);
    // The lift is relative and the flight absolute: from (300, 400) the picture rises to (300,
    // 450) in 0.1 seconds, then reaches the slot 0.4 seconds later, shrunk to nothing.
    auto* lift = engine::EaseSineInOut::create(engine::MoveBy::create(kLiftSeconds, engine::Vec2(0.0f, kLiftHeight)));
    auto* fly = engine::Spawn::create(engine::MoveTo::create(kFlightSeconds, target),
                                      engine::ScaleTo::create(kFlightSeconds, 0.0f));
    auto* land = engine::CallFunc::create([this, sprite, itemNumber] {
        sprite->removeFromParentAndCleanup(true);
        unschedule(&itemListLayer::startItemRootParticleEffect);
        startItemBudgeAnimation(itemNumber);
    });
    sprite->runAction(engine::Sequence::create(lift, fly, land));
}

void itemListLayer::startItemRootParticleEffect(float) {
    auto* flying = getChildByTag(kFlyingItemTag);
    if (!flying) return;
    buildingKit::addBurst(this, "move_particle.plist", flying->getPosition(), stageGeometry::kTrailZ);
}

void itemListLayer::startItemBudgeAnimation(int itemNumber) {
    const eventItem* item = findEventItem(itemNumber);
    if (!item) return;
    if (auto* slot = getSlot(item->slot)) slot->startLevelAnimation(itemNumber);
}

void itemListLayer::initializeBudge() {
    // Flights are dropped before the slots are reset. Removal with cleanup stops a picture's
    // actions, so its landing step cannot raise a level afterwards; the loop is there because
    // several pictures can fly under one tag.
    unschedule(&itemListLayer::startItemRootParticleEffect);
    while (auto* flying = getChildByTag(kFlyingItemTag)) flying->removeFromParentAndCleanup(true);
    for (auto* slot : slots_) slot->initializeBudge();
}

outcomeRules::Outcome itemListLayer::checkFailurePatern() {
    auto* app = AppCommon::shareAppCommon();
    const bool hard = isHardMode();
    // With levels {2, 1, 2, 2} in normal mode the first matching rule is level 1 in slot 1,
    // pattern 9. If the tutorial is done and item 2 was taken but not 12, the hint index is 3.
    const outcomeRules::Outcome outcome =
        outcomeRules::decide(slotLevels(), hard, app->checkedTutorial(), itemManager::shareItemManager()->takenItems(),
                             [] { return engine::Random::getInstance().nextUInt32(); });
    app->failurePatternNo = outcome.pattern;
    // A clear returns here, so hintSlot_ and the hint text keep what they held before.
    if (outcome.isClear()) {
        recordClear(hard);
        return outcome;
    }
    hintSlot_ = outcome.blamedSlot;
    // Calling an empty std::function throws, so an unset source becomes an empty list, for which
    // hintTextAt gives an empty text.
    const std::vector<std::string> hints = hintTexts() ? hintTexts()() : std::vector<std::string>{};
    app->hintText = hintTextAt(hints, outcome.hintIndex);
    return outcome;
}

void itemListLayer::recordClear(bool hardMode) {
    auto* app = AppCommon::shareAppCommon();
    if (hardMode) {
        app->setHardModeClear();
    } else {
        app->setNormalModeClear();
    }
    NativeCodeLauncher::gaiEventTrackerNotLabel("clear", hardMode ? "hard" : "normal");
}

itemListLayer::Levels itemListLayer::slotLevels() const {
    Levels levels{};
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = slots_[i]->getLevel();
    return levels;
}

// The slots are kept in slot order, so a slot's index is its place in the list.
detailItem* itemListLayer::getSlot(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= kSlotCount) return nullptr;
    return slots_[static_cast<size_t>(slotIndex)];
}

const itemListLayer::eventItem* itemListLayer::findEventItem(int itemNumber) const {
    const auto found = std::find_if(eventItems_.begin(), eventItems_.end(),
                                    [itemNumber](const eventItem& item) { return item.itemNumber == itemNumber; });
    // The pointer leads into eventItems_, so changing that list would leave it dangling.
    return found != eventItems_.end() ? &*found : nullptr;
}
