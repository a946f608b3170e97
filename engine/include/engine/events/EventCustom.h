#pragma once
// A named event with an opaque user-data pointer.

#include "engine/events/Event.h"

#include <string>

namespace engine {

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}
    const std::string& getEventName() const { return _eventName; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

}  // namespace engine
