#pragma once

#include "items/outcomeRules.h"

#include "engine/core/Layer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class detailItem;

// The strip of four slots at the bottom of the stage. A taken item flies from where it was
// found into its slot, whose level then counts up; when the rescue begins, the four levels
// decide the run's outcome (a clear or one of twelve failure patterns) and the hint text.
//
// One instance for the whole process: it holds its own reference, so the stage's scene can
// come and go without freeing it; each stage adds it and leaving a run detaches it again.
class itemListLayer : public engine::Layer {
public:
    static constexpr int kSlotCount = outcomeRules::kSlotCount;
    // The flying picture of a taken item, a child of the list while it flies.
    static constexpr int kFlyingItemTag = 0;

    using Levels = outcomeRules::Levels;
    // Where the hint texts come from: the remote configuration's "hint" list.
    using HintTextSource = std::function<std::vector<std::string>()>;

    // Which slot an item belongs to, and the picture that flies into it.
    struct eventItem {
        int slot;
        std::string picture;
        int itemNumber;
    };

    static itemListLayer* shareItemListManager();
    // The instance if it has been built, else null; never builds it.
    static itemListLayer* existingItemListManager();

    // Starts the flight of a taken item from `from` (screen space) into its slot. An item
    // number not in the list does nothing.
    void updateEventItem(int itemNumber, const engine::Vec2& from);
    void startEventItemAnimation(engine::Sprite* sprite, const engine::Vec2& target, int itemNumber);
    // One step of the trail left behind the flying picture.
    void startItemRootParticleEffect(float dt);
    void startItemBudgeAnimation(int itemNumber);
    // Every slot back to level 0; pictures still flying are dropped with their trail.
    void initializeBudge();

    // Decides the run's outcome and returns it. AppCommon keeps a copy for the dump and the
    // saved state (failurePatternNo, and on a failure the hint text); a clear also stores the
    // mode's clear flag and reports it to analytics.
    outcomeRules::Outcome checkFailurePatern();

    Levels slotLevels() const;
    // The slot (0 to 3) the last failure blamed.
    int getHintSlot() const { return hintSlot_; }
    detailItem* getSlot(int slotIndex) const;
    // The first entry with that number, or null.
    const eventItem* findEventItem(int itemNumber) const;
    // One source for the list whenever it is made, so it can be named before the stage's
    // pictures the list is made of are there.
    static void setHintTextSource(HintTextSource source) { hintTexts() = std::move(source); }

private:
    itemListLayer();

    void addSlots();
    // The mode's clear flag, and its report to analytics.
    void recordClear(bool hardMode);

    std::vector<eventItem> eventItems_;
    std::array<detailItem*, kSlotCount> slots_{};
    int hintSlot_ = 0;
    static HintTextSource& hintTexts() {
        static HintTextSource source;
        return source;
    }
};
