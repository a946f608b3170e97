/*
 * Keeps which hot spots the room has in the current mode and which items the run has taken.
 * setEventItem fills areas_ from fixed tables and empties takenItems_; after that, pickups append
 * numbers, setItemFlag marks spots, and the check methods search the two lists. hardMode must be
 * set before setEventItem, because the mode is read only there.
 */
#include "items/itemManager.h"

#include "app/AppCommon.h"
#include "items/stageGeometry.h"

#include <algorithm>

namespace {

constexpr float kDesignHeight = stageGeometry::kScreenHeight;
using stageGeometry::kScreenWidth;

// The hot spots every run has, then those only the hard mode adds; in the order the room
// map places them.
const std::vector<areaItem>& everyModeAreas() {
    // y is the lower edge, given as a distance below the design height: the first spot starts 250
    // below it and, being 157 high, ends 93 below it.
    static const std::vector<areaItem> areas = {
        {2202.0f, kDesignHeight - 250.0f, 184.0f, 157.0f, 1, false, "laputa_photo@2x.png", true},
        {2140.0f, kDesignHeight - 390.0f, 119.0f, 169.0f, 2, false, "model_aircraft@2x.png", true},
        {2.0f * kScreenWidth + 280.0f, 400.0f, 240.0f, 100.0f, 4, false, "", false},
        {780.0f, 420.0f, 302.0f, 306.0f, 6, false, "table@2x.png", true},
        {1615.0f, kDesignHeight - 200.0f, 158.0f, 90.0f, 7, false, "up_arrow@2x.png", true},
        {210.0f, kDesignHeight - 348.0f, 150.0f, 150.0f, 9, false, "", false},
        {980.0f, kDesignHeight - 270.0f, 135.0f, 106.0f, 10, false, "", false},
    };
    return areas;
}

const std::vector<areaItem>& hardModeAreas() {
    // Area 5 shows pictures without a file of its own: the room map draws the honey pot
    // and the slot box on it.
    static const std::vector<areaItem> areas = {
        {1890.0f, kDesignHeight - 650.0f, 150.0f, 118.0f, 3, false, "book@2x.png", true},
        {1200.0f, kDesignHeight - 330.0f, 200.0f, 150.0f, 5, false, "", true},
        {2.0f * kScreenWidth + 280.0f, 130.0f, 240.0f, 100.0f, 8, false, "", false},
    };
    return areas;
}

}  // namespace

itemManager* itemManager::shareItemManager() {
    static itemManager* instance = new itemManager();
    return instance;
}

void itemManager::setEventItem() {
    takenItems_.clear();
    // Assigning copies the table, whose flags are all false, so marks from the last run vanish and
    // the table itself is never marked.
    areas_ = everyModeAreas();
    if (AppCommon::shareAppCommon()->hardMode == 1) {
        const auto& hard = hardModeAreas();
        areas_.insert(areas_.end(), hard.begin(), hard.end());
    }
}

// A number entered twice reads the same as once, since checkGetItem and the hint choice only ask
// whether it is present.
void itemManager::getEventItem(int itemNumber, EventGetItemType) { takenItems_.push_back(itemNumber); }

bool itemManager::checkGetItem(int itemNumber) const {
    return std::find(takenItems_.begin(), takenItems_.end(), itemNumber) != takenItems_.end();
}

bool itemManager::isContainedItem(int itemNumber) const { return checkGetItem(itemNumber); }

void itemManager::setItemFlag(int areaNumber) {
    for (auto& area : areas_) {
        if (area.areaNumber == areaNumber) area.flag = true;
    }
}

bool itemManager::getItemFlag(int areaNumber) const {
    const auto found = std::find_if(areas_.begin(), areas_.end(),
                                    [areaNumber](const areaItem& area) { return area.areaNumber == areaNumber; });
    // Reading the first match is enough, as setItemFlag marks every spot with the number.
    return found != areas_.end() && found->flag;
}
