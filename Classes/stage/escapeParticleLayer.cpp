#include "escapeParticleLayer.h"

#include "buildingKit.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Touch.h"
#include "engine/TouchListenerBinding.h"

escapeParticleLayer* escapeParticleLayer::create() { return engine::createAutoreleased<escapeParticleLayer>(); }

bool escapeParticleLayer::init() {
    if (!Layer::init()) return false;
    engine::bindTouchListener(this, false);
    return true;
}

bool escapeParticleLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    buildingKit::addBurst(this, "touch_particle.plist", convertTouchToNodeSpace(touch));
    // Claimed so that this layer keeps receiving the touch's moves.
    return true;
}

void escapeParticleLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    buildingKit::addBurst(this, "move_particle.plist", convertTouchToNodeSpace(touch));
}
