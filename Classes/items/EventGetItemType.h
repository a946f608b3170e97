#pragma once

#include <cstdint>

// The item-list slot an item belongs to (0 is the first of the four slots).
enum EventGetItemType : int32_t {
    kEventGetItemSlot0 = 0,
    kEventGetItemSlot1 = 1,
    kEventGetItemSlot2 = 2,
    kEventGetItemSlot3 = 3,
};
