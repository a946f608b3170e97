#pragma once

#include "engine/Types.h"

namespace engine {
class Node;
}

// The hit test of the room's hot spots and of nearly every touchable picture in the
// close-ups: a plain engine sprite seen as a rectangle of its content size centred on its
// position. Points are in the sprite's parent's space; the edges count as inside.
class itemSprite {
public:
    explicit itemSprite(const engine::Node& sprite) : sprite_(sprite) {}

    engine::Rect getRect() const;
    bool isTouchPoint(const engine::Vec2& point) const;

private:
    const engine::Node& sprite_;
};
