#pragma once

#include <cstdint>

// How far the slot box and the honey pot have been opened. 2 is not used.
enum Event5_status : int32_t {
    kEvent5BoxClosed = 0,
    kEvent5AircraftTaken = 1,
    kEvent5BoxSlidAside = 3,
    kEvent5HoneyLidOpen = 4,
    kEvent5HoneyTaken = 5,
};
