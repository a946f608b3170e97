#pragma once

#include "engine/core/Types.h"

namespace engine {
class Node;
}

// The one way the player takes an item, wherever it lies (the room, a close-up) and for the
// testing aid alike: the item is recorded as taken in the registry, then its picture flies
// from the point into its slot of the item list. The slot comes from the item list, so no
// caller keeps its own copy of which item belongs where.
class itemPickup {
public:
    // `screenPoint` is in screen space (the item list's space). False, and nothing
    // recorded, when the number is not one of the item list's items.
    static bool take(int itemNumber, const engine::Vec2& screenPoint);
    // The same from the picture the player touched: it flies from where the picture is on
    // the screen, also while its layer is scrolled or still growing in.
    static bool take(int itemNumber, const engine::Node& picture);
};
