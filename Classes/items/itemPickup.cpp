/*
 * Looks an item up in the item list, records it in itemManager and starts its flight; the node
 * version first works out the screen point.
 */
#include "items/itemPickup.h"

#include "items/itemListLayer.h"
#include "items/itemManager.h"

#include "engine/core/Node.h"

bool itemPickup::take(int itemNumber, const engine::Vec2& screenPoint) {
    auto* itemList = itemListLayer::shareItemListManager();
    const auto* item = itemList->findEventItem(itemNumber);
    if (!item) return false;
    itemManager::shareItemManager()->getEventItem(itemNumber, static_cast<EventGetItemType>(item->slot));
    itemList->updateEventItem(itemNumber, screenPoint);
    return true;
}

bool itemPickup::take(int itemNumber, const engine::Node& picture) {
    // getPosition is relative to the parent: under a layer scrolled to x -640, a picture at x 700
    // is at 60 on the screen.
    const engine::Node* parent = picture.getParent();
    const engine::Vec2 screenPoint =
        parent ? parent->convertToWorldSpace(picture.getPosition()) : picture.getPosition();
    return take(itemNumber, screenPoint);
}
