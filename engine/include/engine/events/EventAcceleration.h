#pragma once
// An accelerometer reading in units of g.

#include "engine/events/Event.h"

namespace engine {

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;  // virtual seconds
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::ACCELERATION), _acceleration(acceleration) {}
    const Acceleration& getAcceleration() const { return _acceleration; }

private:
    Acceleration _acceleration;
};

}  // namespace engine
