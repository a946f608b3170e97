#pragma once

#include "rescue/CutIn.h"
#include "rescue/rescueRoute.h"

#include <cstddef>
#include <span>

// The rescue flight in the order a clear plays it, one step per row: the cut-ins, what the
// side view does between them, the pauses, and the points where a route may stop the
// flight. The controller plays the rows from the top; a cut-in's end resumes it at the row
// after the one that waits for that cut-in.
class flightPlan {
public:
    enum class Act {
        kShow,       // put `cutIn` up (at tag 10) and go on
        kAwait,      // wait for `cutIn` to report its end
        kCheck,      // the game-over screen instead, if the route stops at `stop`
        kDrop,       // take the cut-in on screen off
        kWait,       // pause for `seconds`
        kFlyIn,      // the craft and its shadow fly into the side view
        kTown,       // the side view's middle and near strips turn to the town
        kCastle,     // the side view turns to the castle
        kTint,       // the orange glow over the side view
        kBeam,       // the castle's fire shots at the craft
        kFire,       // the castle burns for a while
        kClearSide,  // the side view goes for good
        kFinale,     // the gauge fills, the header buttons go, the clear music waits
        kHome,       // the way back
    };

    struct Step {
        Act act;
        CutIn cutIn = CutIn::kTakeOff;
        rescueRoute::Stop stop = rescueRoute::Stop::kNowhere;
        float seconds = 0.0f;
    };

    static std::span<const Step> steps();
    // The row a cut-in's end resumes the flight at: the one after the row that waits for it.
    static std::size_t resumeAfter(CutIn which);
};
