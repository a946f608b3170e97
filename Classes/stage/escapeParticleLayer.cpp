/*
 * Adds a particle burst where a touch begins and another at each move that is reported, which
 * together form the trail.
 */
#include "stage/escapeParticleLayer.h"

#include "app/buildingKit.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"

escapeParticleLayer* escapeParticleLayer::create() { return engine::createAutoreleased<escapeParticleLayer>(); }

bool escapeParticleLayer::init() {
    if (!Layer::init()) return false;
    // `false` leaves the touch unswallowed.
    engine::bindTouchListener(this, false);
    return true;
}

bool escapeParticleLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The burst becomes a child of this layer, so the touch's place must be converted to the
    // layer's own coordinates.
    buildingKit::addBurst(this, "touch_particle.plist", convertTouchToNodeSpace(touch));
    // Claimed so that this layer keeps receiving the touch's moves.
    return true;
}

void escapeParticleLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    buildingKit::addBurst(this, "move_particle.plist", convertTouchToNodeSpace(touch));
}
