/*
 * Converts a target time into a count of whole steps, rounding up.
 */
#include "engine/core/VirtualClock.h"

#include <cmath>

namespace engine {

uint64_t VirtualClock::framesUntil(double time) const {
    const double remaining = time - now();
    if (remaining <= 0.0 || _step <= 0.0) return 0;
    // The 1e-9 stops rounding noise from adding a step: 3.0000000001 gives 3, not 4.
    return static_cast<uint64_t>(std::ceil(remaining / _step - 1e-9));
}

}  // namespace engine
