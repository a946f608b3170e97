/*
 * Gathers the factories and small queries of the touch, acceleration, keyboard and custom-event
 * listeners. Four of the factories go through createAutoreleased, while the custom one builds its
 * object by hand because the event name goes to the constructor.
 */
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

// Compares addresses, so a different Touch object with equal contents does not count as claimed.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

bool EventListenerTouchAllAtOnce::checkAvailable() const {
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerAcceleration* EventListenerAcceleration::create(const Callback& callback) {
    return createAutoreleased<EventListenerAcceleration>(callback);
}

// Does not check the callback, so an empty one is accepted and stored too.
bool EventListenerAcceleration::init(const Callback& callback) {
    onAccelerationEvent = callback;
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    auto* listener = new EventListenerCustom(eventName);
    listener->onCustomEvent = callback;
    // Gives up the reference held since new; a caller that keeps the listener must retain it.
    listener->autorelease();
    return listener;
}

} // namespace engine
