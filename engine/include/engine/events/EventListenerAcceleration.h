/*
 * Ties one callback to an id shared by all accelerometer listeners, so a lookup by that id finds
 * each registered one.
 */
#pragma once
// Receives accelerometer readings (in g).

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class Event;
struct Acceleration;

class EventListenerAcceleration : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__acceleration";
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(const Callback& callback);
    EventListenerAcceleration() : EventListener(Type::ACCELERATION, LISTENER_ID) {}
    bool init(const Callback& callback);
    // False while the callback is empty; calling an empty std::function would throw
    // std::bad_function_call.
    bool checkAvailable() const override { return static_cast<bool>(onAccelerationEvent); }

    Callback onAccelerationEvent;
};

}  // namespace engine
