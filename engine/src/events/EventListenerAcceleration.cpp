/*
 * Makes autoreleased acceleration listeners; init stores the one callback, accepts an empty one
 * and always returns true.
 */
#include "engine/events/EventListenerAcceleration.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(const Callback& callback) {
    return createAutoreleased<EventListenerAcceleration>(callback);
}

bool EventListenerAcceleration::init(const Callback& callback) {
    onAccelerationEvent = callback;
    return true;
}

}  // namespace engine
