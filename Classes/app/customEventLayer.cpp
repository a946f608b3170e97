/*
 * Gives overlays default touch handlers and a listener that routes to them.
 */
#include "customEventLayer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"

// Claiming the touch here is what brings its later move, end and cancel events to this layer; with
// swallowing on, listeners further back do not get it.
bool customEventLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void customEventLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void customEventLayer::onTouchEnded(engine::Touch*, engine::Event*) {}
void customEventLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void customEventLayer::listenToTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas call virtual methods, so a subclass that overrides a handler is reached without
    // registering anything else.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
