#pragma once
// A touch event: one phase and the touches it concerns. Began and ended carry only the
// fingers that landed or lifted; moved carries every active finger in landing order.

#include "engine/events/Event.h"

#include <vector>

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode {
        BEGAN,
        MOVED,
        ENDED,
        CANCELLED
    };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

}  // namespace engine
