/*
 * Loads an emitter from a file and sets it to remove itself once finished, so a caller must not
 * rely on the returned pointer beyond the burst.
 */
#include "oneShotParticle.h"

#include "engine/ParticleSystemQuad.h"

engine::ParticleSystemQuad* oneShotParticle::add(const std::string& file, engine::Node* parent,
                                                 const engine::Vec2& position, int z, int tag) {
    auto* particles = engine::ParticleSystemQuad::create(file);
    if (!particles) return nullptr;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(position);
    parent->addChild(particles, z, tag);
    return particles;
}
