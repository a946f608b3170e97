/*
 * Reads the sprite's position and size afresh on each call, so a move counts at once.
 */
#include "room/itemArea.h"

#include "engine/core/Node.h"

engine::Rect itemArea::getRect() const { return engine::Rect(sprite_.getPosition(), sprite_.getContentSize()); }

bool itemArea::isTouchPoint(const engine::Vec2& point) const { return getRect().containsPoint(point); }
