#pragma once

#include "engine/core/Layer.h"

// A transparent layer above the whole stage: a burst where a touch begins and a trail
// where it moves. It never swallows, so the touch still reaches whatever lies below.
class escapeParticleLayer : public engine::Layer {
public:
    static escapeParticleLayer* create();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
};
