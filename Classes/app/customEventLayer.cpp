#include "app/customEventLayer.h"

#include "engine/events/TouchListenerBinding.h"
#include "engine/ui/BackKey.h"

// Claiming the touch here is what brings its later move, end and cancel events to this layer; with
// swallowing on, listeners further back do not get it.
bool customEventLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void customEventLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void customEventLayer::onTouchEnded(engine::Touch*, engine::Event*) {}
void customEventLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

// What takes every touch takes the back key too: nothing below answers it meanwhile.
void customEventLayer::listenToTouches() {
    engine::bindTouchListener(this, true);
    engine::ui::BackKey::block(this);
}
