#include "cutInFactory.h"

#include "engine/Layer.h"

engine::Layer* createCutIn(CutIn, ReliefLayer*) {
    // The cut-in scenes are not drawn yet: an empty layer holds the flight at that point.
    return engine::Layer::create();
}
