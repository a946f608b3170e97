#pragma once

#include "StateDump.h"

#include <functional>

namespace java {
class DesktopJavaBridge;
}

namespace tavrel {

class MusicLoopTracker;

// Where the run is, as the driver counts it.
struct RunClock {
    std::function<long()> frame;
    std::function<double()> time;
};

// frame, time, scenes, running, transition, timeScale, store, music, effects, tree.
void addEngineSections(StateDump& dump, RunClock clock, const MusicLoopTracker* music);
// javaCalls and modal (the open alert dialog or message box, or null).
void addJavaSections(StateDump& dump, const java::DesktopJavaBridge& bridge);
// appCommon and the state of the game's screens.
void addGameSections(StateDump& dump);

}  // namespace tavrel
