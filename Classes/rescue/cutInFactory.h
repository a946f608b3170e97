#pragma once

namespace engine {
class Layer;
}
class ReliefLayer;

// The cut-in scenes of the rescue flight, in the order a clear plays them.
enum class CutIn {
    k0,
    k1,
    k2,
    k2_1,
    k3,
    k4,
    k5,
    k6,
    k7,
    k8
};

// Creates the cut-in layer `which` with `controller` as its delegate, ready to be added to
// the rescue layer. Null when the layer could not be built.
engine::Layer* createCutIn(CutIn which, ReliefLayer* controller);
