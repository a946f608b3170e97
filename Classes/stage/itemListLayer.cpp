#include "itemListLayer.h"

#include "AppCommon.h"
#include "NativeCodeLauncher.h"
#include "SEManager.h"
#include "detailItem.h"
#include "itemManager.h"
#include "oneShotParticle.h"

#include "engine/ActionsEase.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <optional>

namespace {

using Levels = itemListLayer::Levels;

itemListLayer* gInstance = nullptr;

constexpr float kSlotWidth = 122.0f;
constexpr float kSlotGap = (640.0f - itemListLayer::kSlotCount * kSlotWidth) / (itemListLayer::kSlotCount + 1);
constexpr float kTrailInterval = 0.01f;
constexpr float kLiftSeconds = 0.1f;
constexpr float kLiftHeight = 50.0f;
constexpr float kFlightSeconds = 0.4f;
constexpr int kNormalTopLevel = 2;
constexpr int kHardTopLevel = 3;
// A player who has not finished the tutorial always gets this hint.
constexpr int kTutorialHintIndex = 1;

constexpr const char* kSlotIcons[itemListLayer::kSlotCount] = {
    "escape_icon_dide.png", "escape_icon_plane.png", "escape_icon_bread.png", "escape_icon_stone.png"};

// The icon centres the flying pictures aim at, slot by slot.
const engine::Vec2 kFlightTargets[itemListLayer::kSlotCount] = {{91, 60}, {243, 60}, {396, 60}, {548, 60}};

// The items a hint can speak of, slot by slot, each with the hint text about it. The
// normal mode has no third item per slot, so it reads only the first two.
struct HintCandidate {
    int itemNumber;
    int hintIndex;
};
constexpr int kHardCandidates = 3;
constexpr int kNormalCandidates = 2;
constexpr HintCandidate kHintCandidates[itemListLayer::kSlotCount][kHardCandidates] = {
    {{6, 0}, {7, 1}, {3, 2}},
    {{12, 3}, {2, 4}, {5, 5}},
    {{4, 6}, {9, 7}, {8, 8}},
    {{10, 9}, {1, 10}, {11, 11}},
};

struct Failure {
    int pattern;
    int hintSlot;
};

bool anyLevelIs(const Levels& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

bool allLevelsAre(const Levels& levels, int level) {
    return std::all_of(levels.begin(), levels.end(), [level](int l) { return l == level; });
}

// The first rule that applies wins; the slots are examined in a different order when some
// level is 0 than when none is.
std::optional<Failure> normalModeFailure(const Levels& l) {
    if (anyLevelIs(l, 0)) {
        if (l[0] == 0) return Failure{1, 0};
        if (l[1] == 0) return Failure{4, 1};
        if (l[3] == 0) return Failure{5, 3};
        return Failure{6, 2};
    }
    if (l[2] == 1) return Failure{8, 2};
    if (l[2] == 2 && l[1] == 1) return Failure{9, 1};
    if (l[2] == 2 && l[1] == 2 && l[0] == 1) return Failure{10, 0};
    if (l[2] == 2 && l[1] == 2 && l[0] == 2 && l[3] == 1) return Failure{11, 3};
    return std::nullopt;
}

std::optional<Failure> hardModeFailure(const Levels& l) {
    if (anyLevelIs(l, 0)) {
        if (l[0] == 0) return Failure{1, 0};
        if (l[3] == 0) return Failure{2, 3};
        if (l[2] == 0) return Failure{3, 2};
        return Failure{4, 1};
    }
    if (anyLevelIs(l, 1)) {
        if (l[3] == 1) return Failure{5, 3};
        if (l[2] == 1) return Failure{6, 2};
        if (l[0] == 1) return Failure{7, 0};
        return Failure{8, 1};
    }
    if (anyLevelIs(l, 2)) {
        if (l[1] == 2) return Failure{9, 1};
        if (l[0] == 2) return Failure{10, 0};
        if (l[2] == 2) return Failure{11, 2};
        return Failure{12, 3};
    }
    return std::nullopt;
}

// The levels the decision reads. Normal mode has two items per slot, so a level above 2
// can only come from an item awarded twice; it counts as 2, so the run still gets an
// outcome instead of falling through every rule.
Levels decisionLevels(const Levels& levels, bool hardMode) {
    Levels result = levels;
    if (!hardMode) {
        for (int& level : result) level = std::min(level, kNormalTopLevel);
    }
    return result;
}

// Only the value 1 means hard; any other value is judged as normal.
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

// Each row is a slot, a picture and an item number, and three numbers feed each slot: slot 0 takes
// items 3, 6 and 7, slot 3 takes 1, 10 and 11. The object is built with plain new, so Layer::init
// is called here before the slots are added as children.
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
        slot->setPosition(engine::Vec2(static_cast<float>(i) * kSlotWidth + static_cast<float>(i + 1) * kSlotGap, 0.0f));
        addChild(slot);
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
    addChild(picture, 1, kFlyingItemTag);
    startEventItemAnimation(picture, kFlightTargets[item->slot], itemNumber);
}

void itemListLayer::startEventItemAnimation(engine::Sprite* sprite, const engine::Vec2& target, int itemNumber) {
    SEManager::shareSEManager()->playGetItem();
    schedule(&itemListLayer::startItemRootParticleEffect, kTrailInterval);
    // The picture rises 50 units in 0.1 seconds, then flies and shrinks to nothing in 0.4, so the
    // level starts to rise about half a second after the pickup.
    auto* lift = engine::EaseSineInOut::create(engine::MoveBy::create(kLiftSeconds, engine::Vec2(0.0f, kLiftHeight)));
    auto* fly = engine::Spawn::create(engine::MoveTo::create(kFlightSeconds, target),
                                      engine::ScaleTo::create(kFlightSeconds, 0.0f));
    // The callback is run by the sprite's own action, so the captured pointer is still valid when
    // it fires; nothing uses the sprite after its removal.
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
    oneShotParticle::add("move_particle.plist", this, flying->getPosition());
}

void itemListLayer::startItemBudgeAnimation(int itemNumber) {
    const eventItem* item = findEventItem(itemNumber);
    if (!item) return;
    if (auto* slot = getSlot(item->slot)) slot->startLevelAnimation(itemNumber);
}

// Removing with cleanup also stops the flight's actions, so a dropped picture never lands and
// cannot raise a level after the reset. The loop is needed because several pictures can be in
// flight under the same tag.
void itemListLayer::initializeBudge() {
    unschedule(&itemListLayer::startItemRootParticleEffect);
    while (auto* flying = getChildByTag(kFlyingItemTag)) flying->removeFromParentAndCleanup(true);
    for (auto* slot : slots_) slot->initializeBudge();
}

void itemListLayer::checkFailurePatern() {
    auto* app = AppCommon::shareAppCommon();
    const bool hard = isHardMode();
    const Levels levels = decisionLevels(slotLevels(), hard);
    if (allLevelsAre(levels, hard ? kHardTopLevel : kNormalTopLevel)) {
        app->failurePatternNo = AppCommon::kClearOutcome;
        if (hard) {
            app->setHardModeClear();
        } else {
            app->setNormalModeClear();
        }
        NativeCodeLauncher::gaiEventTrackerNotLabel("clear", hard ? "hard" : "normal");
        return;
    }
    if (hard) {
        setFailurePatternHardMode();
    } else {
        setFailurePatternNormalMode();
    }
    decideHintPattern();
}

void itemListLayer::setFailurePatternNormalMode() {
    if (const auto failure = normalModeFailure(decisionLevels(slotLevels(), false))) {
        applyFailure(failure->pattern, failure->hintSlot);
    }
}

void itemListLayer::setFailurePatternHardMode() {
    if (const auto failure = hardModeFailure(slotLevels())) applyFailure(failure->pattern, failure->hintSlot);
}

void itemListLayer::applyFailure(int pattern, int hintSlot) {
    AppCommon::shareAppCommon()->failurePatternNo = pattern;
    hintSlot_ = hintSlot;
}

void itemListLayer::decideHintPattern() {
    auto* app = AppCommon::shareAppCommon();
    const std::vector<std::string> hints = hintTexts_ ? hintTexts_() : std::vector<std::string>{};
    const int index = app->checkedTutorial() ? hintIndexOfSlot(isHardMode()) : kTutorialHintIndex;
    app->hintText = hintTextAt(hints, index);
}

// One of the hint slot's items not yet taken, drawn at random; when every one has been
// taken, the slot's last item.
int itemListLayer::hintIndexOfSlot(bool hardMode) const {
    if (hintSlot_ < 0 || hintSlot_ >= kSlotCount) return 0;
    const auto& row = kHintCandidates[hintSlot_];
    const int count = hardMode ? kHardCandidates : kNormalCandidates;
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
        if (!itemManager::shareItemManager()->isContainedItem(row[i].itemNumber)) open.push_back(row[i].hintIndex);
    }
    if (open.empty()) return row[count - 1].hintIndex;
    const uint32_t draw = engine::Random::getInstance().nextUInt32();
    return open[draw % open.size()];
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

// The pointer leads into eventItems_, which is filled in the constructor and not changed
// afterwards, so it stays valid as long as the list does.
const itemListLayer::eventItem* itemListLayer::findEventItem(int itemNumber) const {
    const auto found = std::find_if(eventItems_.begin(), eventItems_.end(),
                                    [itemNumber](const eventItem& item) { return item.itemNumber == itemNumber; });
    return found != eventItems_.end() ? &*found : nullptr;
}
