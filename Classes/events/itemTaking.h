#pragma once

#include "EventGetItemType.h"

#include "engine/Types.h"

// The player takes an item in a close-up: it is recorded and flies from `from` (screen
// space) into its slot of the item list.
class itemTaking {
public:
    static void take(int itemNumber, EventGetItemType kind, const engine::Vec2& from);
    static bool isHeld(int itemNumber);
};
