#pragma once

#include "rescue/CutIn.h"

// Where each outcome of a run takes the rescue flight: the point at which the flight stops,
// the cut-in it shows last, and how the game-over screen that follows looks. One row per
// outcome, so the whole course of every outcome is read from one table. The rescue takes its
// run's route once and hands it on; the flight and the cut-ins only ask it whether it stops
// at their point.
class rescueRoute {
public:
    // The points at which a flight can stop, in flight order.
    enum class Stop {
        kAfterTakeOff,        // the take-off has played
        kBeforeSurprise,      // on the way to the town
        kBeforeBeam,          // over the town, before the castle's fire
        kBeforeDiscovery,     // under the fire, before the castle
        kBeforeMeeting,       // in the castle's smoke, before the window
        kAfterSilentMeeting,  // at the window the girl did not answer
        kClash,               // in the castle crash, as soon as the craft has flown in
        kEscape,              // in the castle crash, when the girl shouts after the craft
        kAfterFlyBy,          // the mechanic's machine has raced past
        kRefusedJump,         // in the catch: the girl does not dare to jump
        kMissedCatch,         // in the catch: she jumps and is not caught
        kNowhere,             // a clear: the flight reaches the ending
    };

    struct Route {
        Stop stop;
        CutIn lastCutIn;  // the cut-in on screen last before the flight stops
        // The game-over screen: its background picture, the orange glow over it, and the
        // failing character falling head first.
        const char* background;
        bool tint;
        bool upsideDown;

        bool stopsAt(Stop at) const { return stop == at; }
    };

    // The route of outcome 1 to 13 (13 the clear); any other number flies like a clear.
    static const Route& of(int outcome);
};
