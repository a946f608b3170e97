/*
 * Turns the start and the moves of a touch into short particle effects that become children of
 * this layer. The touch position is converted to the layer's own space first, since children are
 * placed in it.
 */
#include "escapeParticleLayer.h"

#include "oneShotParticle.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Touch.h"

escapeParticleLayer* escapeParticleLayer::create() { return engine::createAutoreleased<escapeParticleLayer>(); }

bool escapeParticleLayer::init() {
    if (!Layer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Together with the true from onTouchBegan, this lets the layer follow a touch without taking
    // it from listeners below.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool escapeParticleLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    oneShotParticle::add("touch_particle.plist", this, convertTouchToNodeSpace(touch));
    // Claimed so that this layer keeps receiving the touch's moves.
    return true;
}

void escapeParticleLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Each move event adds an effect of its own, which together form the trail.
    oneShotParticle::add("move_particle.plist", this, convertTouchToNodeSpace(touch));
}
