#pragma once
// One input the window platform hands to the engine, as the recording hook sees it.

#include "engine/events/EventAcceleration.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/InputQueue.h"

#include <vector>

namespace platform {

struct WindowInput {
    enum class Kind {
        Touches,
        Acceleration,
        Key,
        Background,
        Foreground
    };

    Kind kind = Kind::Touches;
    double time = 0.0;  // seconds since launch, the platform's clock
    engine::TouchPhase phase = engine::TouchPhase::BEGAN;
    std::vector<engine::TouchPoint> touches;  // design points
    engine::Acceleration acceleration;        // g
    engine::KeyCode key = engine::KeyCode::KEY_NONE;
    bool pressed = false;
};

}  // namespace platform
