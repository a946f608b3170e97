#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class ReliefLayer;

// The screen of the rescue flight: it holds the flight's controller, centred on the screen.
class ReliefScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static ReliefScene* create();
    bool init() override;

    // The controller, or null when it could not be built.
    ReliefLayer* relief() const;
};
