/*
 * Makes an autoreleased listener for one named event; whoever wants to keep it must retain it.
 */
#include "engine/events/EventListenerCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    auto* listener = new EventListenerCustom(eventName);
    listener->onCustomEvent = callback;
    listener->autorelease();
    return listener;
}

}  // namespace engine
