/*
 * Records a taken item with the item manager, then tells the item list to update it from the given
 * point.
 */
#include "itemTaking.h"

#include "itemListLayer.h"
#include "itemManager.h"

void itemTaking::take(int itemNumber, EventGetItemType kind, const engine::Vec2& from) {
    itemManager::shareItemManager()->getEventItem(itemNumber, kind);
    itemListLayer::shareItemListManager()->updateEventItem(itemNumber, from);
}

bool itemTaking::isHeld(int itemNumber) { return itemManager::shareItemManager()->checkGetItem(itemNumber); }
