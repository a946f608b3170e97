#pragma once

// What ends a run, however it ends (left from the pause popup, or back from the rescue): the
// per-run state returns to its start, the item list, which outlives every stage, drops its
// slots and leaves its parent, and the run's custom events lose every listener.
namespace runEnd {

void clearRun();

}  // namespace runEnd
