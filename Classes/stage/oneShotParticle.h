#pragma once

#include "engine/Node.h"

#include <string>

namespace engine {
class ParticleSystemQuad;
}

// A short particle burst that removes itself once its particles have died, so that the
// layers that keep adding them (touch trails, item flights, badges) never fill up with
// spent emitters that are still visited every frame.
class oneShotParticle {
public:
    // Adds the burst from `file` to `parent` at `position`; null (and nothing added) when
    // the file cannot be used.
    static engine::ParticleSystemQuad* add(const std::string& file, engine::Node* parent, const engine::Vec2& position,
                                           int z = 0, int tag = engine::Node::INVALID_TAG);
};
