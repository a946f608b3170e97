/*
 * Loads an item's picture and keeps its kind and number, while each hit test is passed to a
 * temporary itemSprite wrapped around this sprite.
 */
#include "room/eventItemSprite.h"

#include "room/itemSprite.h"

eventItemSprite* eventItemSprite::create(const std::string& imageFile, EventGetItemType kind, int itemNumber) {
    return engine::createAutoreleased<eventItemSprite>(imageFile, kind, itemNumber);
}

bool eventItemSprite::init(const std::string& imageFile, EventGetItemType kind, int itemNumber) {
    // A failed load returns before the kind and number are stored, leaving their defaults.
    if (!initWithFile(imageFile)) return false;
    kind_ = kind;
    itemNumber_ = itemNumber;
    return true;
}

engine::Rect eventItemSprite::getRect() const { return itemSprite(*this).getRect(); }

bool eventItemSprite::isTouchPoint(const engine::Vec2& point) const { return itemSprite(*this).isTouchPoint(point); }
