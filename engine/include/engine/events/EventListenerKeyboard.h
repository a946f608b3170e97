/*
 * Holds separate press and release callbacks under one id common to all keyboard listeners.
 */
#pragma once
// Receives key presses and releases (the back key among them).

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class Event;
// A scoped enum defaults to int, so this declaration is complete enough to pass by value.
enum class KeyCode;

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__keyboard";
    using Callback = std::function<void(KeyCode, Event*)>;

    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
    bool init() { return true; }
    // One callback suffices, so the other may be empty.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    Callback onKeyPressed;
    Callback onKeyReleased;
};

}  // namespace engine
