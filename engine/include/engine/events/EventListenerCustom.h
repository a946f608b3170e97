/*
 * Hands its event name to the base as the listener id, so listeners for one name are found
 * together.
 */
#pragma once
// Receives the custom events of one name.

#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    explicit EventListenerCustom(const std::string& eventName) : EventListener(Type::CUSTOM, eventName) {}
    // The cast is required: std::function converts to bool only explicitly, and a return does not
    // count.
    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }

    Callback onCustomEvent;
};

}  // namespace engine
