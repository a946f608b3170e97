#pragma once

#include "engine/core/Types.h"

namespace engine {
class Node;
}

// A plain engine sprite seen as the rectangle of its content size whose lower-left corner
// is its position (not centred, unlike itemSprite). Points are in the sprite's parent's
// space; the edges count as inside.
class itemArea {
public:
    explicit itemArea(const engine::Node& sprite) : sprite_(sprite) {}

    engine::Rect getRect() const;
    bool isTouchPoint(const engine::Vec2& point) const;

private:
    const engine::Node& sprite_;
};
