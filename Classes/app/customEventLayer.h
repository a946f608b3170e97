#pragma once

#include "engine/core/Layer.h"

// Base of the stage's full-screen overlays: it claims every touch it sees and does
// nothing with it. Subclasses register their own listener and chain to these handlers.
class customEventLayer : public engine::Layer {
public:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    // Registers a one-by-one listener that swallows and routes to the four handlers above, and
    // takes the back key with it.
    void listenToTouches();
};
