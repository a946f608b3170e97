#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class ReliefLayer;

// The screen of the rescue flight: it holds the flight's controller, centred on the screen.
class ReliefScene : public engine::Layer {
public:
    // The rescue of a run with this outcome (1 to 13, 13 the clear).
    static engine::Scene* createScene(int outcome);
    static ReliefScene* create(int outcome);
    bool init(int outcome);

    // The controller, or null when it could not be built.
    ReliefLayer* relief() const;
};
