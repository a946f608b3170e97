#pragma once

#include "items/EventGetItemType.h"
#include "items/areaItem.h"

#include <vector>

// The run's registry of the room: the hot spots the room map places and the item numbers
// taken so far, in the order taken. One instance for the whole process; setEventItem at
// each stage start is its only reset, so after a stage the rescue and the hint decision
// still read the run just played.
class itemManager {
public:
    static itemManager* shareItemManager();

    // A new run: no item taken, and the hot spots of the current mode (AppCommon's hardMode).
    void setEventItem();
    // Records a taken item. Duplicates are kept; the kind is not needed by anyone.
    void getEventItem(int itemNumber, EventGetItemType kind);
    bool checkGetItem(int itemNumber) const;
    bool isContainedItem(int itemNumber) const;
    // Marks every hot spot with that number; an unknown number does nothing.
    void setItemFlag(int areaNumber);
    // The mark of the first hot spot with that number; false when there is none.
    bool getItemFlag(int areaNumber) const;

    const std::vector<int>& takenItems() const { return takenItems_; }
    const std::vector<areaItem>& areas() const { return areas_; }

private:
    itemManager() = default;

    std::vector<int> takenItems_;
    std::vector<areaItem> areas_;
};
