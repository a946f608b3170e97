#pragma once

#include "engine/render/Sprite.h"

#include <string>

// One slot of the item list: its icon with a gear, a circle and the level number on top.
// The level counts the slot's items taken in this run (0 to 3); it rises only at the end
// of the badge animation that a finished flight starts.
class detailItem : public engine::Sprite {
public:
    // Children of the slot, and of its icon.
    enum Tag {
        kIconTag = 0,
        kGearTag = 1,
        kCircleTag = 2,
        kNumberTag = 3,
        kBurstTag = 4,
    };
    static constexpr int kMaxLevel = 3;

    static detailItem* create(int slotIndex, const std::string& iconFrameName);
    bool init(int slotIndex, const std::string& iconFrameName);

    // Pulses the icon, turns the gear and then raises the level by one (at most to 3).
    void startLevelAnimation(int itemNumber);
    // Back to level 0 with the icon at rest; a level animation still under way is dropped.
    void initializeBudge();

    int getSlotIndex() const { return slotIndex_; }
    int getLevel() const { return level_; }
    // Sets the level (kept within 0 to 3) and shows its number picture.
    void setLevel(int level);

private:
    void addBadge(engine::Node* icon);
    void turnGear();
    void raiseLevel();
    engine::Node* icon() const;
    engine::Node* iconChild(int tag) const;

    int slotIndex_ = 0;
    int level_ = 0;
};
