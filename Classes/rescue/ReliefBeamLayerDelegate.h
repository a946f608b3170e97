#pragma once

// What the beam layer reports when its attack is over.
class ReliefBeamLayerDelegate {
public:
    virtual ~ReliefBeamLayerDelegate() = default;
    virtual void finishFireAttackAnimation() = 0;
};
