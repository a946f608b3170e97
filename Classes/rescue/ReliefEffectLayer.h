#pragma once

#include "engine/core/Layer.h"

// The orange tint over the side view of the flight once the castle is seen burning: it
// fades in by steps of 20 every 0.1 s and stays at 200.
class ReliefEffectLayer : public engine::Layer {
public:
    enum Tag {
        kTintTag = 0
    };
    static constexpr int kFullOpacity = 200;

    static ReliefEffectLayer* create();
    bool init() override;

    // One step of the fade-in; the elapsed time does not matter.
    void setOpacity(float dt);

    // The opacity one step after `opacity`; 200 ends the fade.
    static int nextOpacity(int opacity);
};
