#pragma once

#include "engine/core/Types.h"

namespace engine {
class Node;
}  // namespace engine

// What the close-ups share beyond the building kit (buildingKit): a node's middle, the hit
// test of a touchable picture and the swap of a picture's image. The room map uses the last
// two for its own pictures as well.
class closeUpParts {
public:
    // The middle of a node in its own space, where a sparkle or a child picture sits.
    static engine::Vec2 centreOf(const engine::Node& node);

    // The hit test of a touchable picture (the room's `itemSprite` rule); a missing node is
    // never hit.
    static bool isTouched(const engine::Node* node, const engine::Vec2& point);
    // Shows `file` on a sprite; anything else (or nothing) is left alone.
    static void setImage(engine::Node* node, const char* file);
};
