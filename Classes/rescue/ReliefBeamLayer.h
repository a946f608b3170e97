#pragma once

#include "engine/core/Layer.h"

namespace engine {
class DrawNode;
}
class ReliefBeamLayerDelegate;

// The castle's attack on the flying craft: a white beam grows from the top-right corner
// down towards the craft, fades, and a fire ball flies off to the left from its tip; twice.
// The beam grows and fades by fixed steps per frame; the fire ball's flight is timed. After
// the second fire ball the layer reports to its delegate, which removes it.
class ReliefBeamLayer : public engine::Layer {
public:
    static ReliefBeamLayer* create();
    bool init() override;
    void update(float dt) override;

    void createFire();
    void setDelegate(ReliefBeamLayerDelegate* delegate) { delegate_ = delegate; }

    float tipX() const { return beamTipX; }
    float tipY() const { return beamTipY; }
    float alpha() const { return beamAlpha; }
    int shots() const { return shotCount; }
    engine::DrawNode* canvas() const { return beamCanvas; }

private:
    void drawBeam(float opacity);
    void startNextShot();

    // A child of the layer.
    engine::DrawNode* beamCanvas = nullptr;
    // The tip's offset from the top-right corner.
    float beamTipX = 0.0f;
    float beamTipY = 0.0f;
    float beamAlpha = 1.0f;
    bool isFireCreated = false;
    // Fire-ball flights finished.
    int shotCount = 0;
    ReliefBeamLayerDelegate* delegate_ = nullptr;
};
