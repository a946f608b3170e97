#include "app/customEventLayer.h"

#include "engine/events/TouchListenerBinding.h"

bool customEventLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void customEventLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void customEventLayer::onTouchEnded(engine::Touch*, engine::Event*) {}
void customEventLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void customEventLayer::listenToTouches() { engine::bindTouchListener(this, true); }
