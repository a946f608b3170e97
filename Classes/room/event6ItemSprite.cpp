/*
 * Builds a dish from an image and its table index, failing when the image does not load, and tests
 * touches against the rectangle that itemSprite computes for it.
 */
#include "room/event6ItemSprite.h"

#include "room/itemSprite.h"

event6ItemSprite* event6ItemSprite::create(const std::string& image, int index) {
    return engine::createAutoreleased<event6ItemSprite>(image, index);
}

bool event6ItemSprite::init(const std::string& image, int dishIndex) {
    if (!initWithFile(image)) return false;
    index = dishIndex;
    return true;
}

engine::Rect event6ItemSprite::getRect() const { return itemSprite(*this).getRect(); }

bool event6ItemSprite::isTouchPoint(const engine::Vec2& point) const { return getRect().containsPoint(point); }
