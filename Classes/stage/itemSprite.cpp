/*
 * Builds the hit rectangle anew from the sprite's current position and unscaled content size, so
 * scale, rotation and anchor point play no part.
 */
#include "itemSprite.h"

#include "engine/Node.h"

engine::Rect itemSprite::getRect() const {
    const engine::Vec2& position = sprite_.getPosition();
    const engine::Size& size = sprite_.getContentSize();
    return engine::Rect(position.x - size.width / 2.0f, position.y - size.height / 2.0f, size.width, size.height);
}

bool itemSprite::isTouchPoint(const engine::Vec2& point) const { return getRect().containsPoint(point); }
