#pragma once

#include <cstdint>

// Where the egg of the frying close-up stands. 3 and 5 are final for the stage.
enum Event4_Status : int32_t {
    kEvent4Raw = 0,
    kEvent4Landed = 1,
    kEvent4Frying = 2,
    kEvent4Taken = 3,
    kEvent4Done = 4,
    kEvent4Burnt = 5,
};
