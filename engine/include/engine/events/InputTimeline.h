#pragma once
// Input scheduled at virtual times, handed to an InputQueue as the clock reaches them.
// Headless runs and tests use it to script touches, accelerometer readings and keys.

#include "engine/events/InputQueue.h"

#include <cstddef>
#include <vector>

namespace engine {

class InputTimeline {
public:
    void addTouch(double time, TouchPhase phase, int id, const Vec2& location);
    void addTouches(double time, TouchPhase phase, const std::vector<TouchPoint>& touches);
    void addAcceleration(double time, const Acceleration& acceleration);
    void addKey(double time, KeyCode key, bool pressed);

    // Pushes every item due at or before `time` into the queue, in time order (items at the
    // same time in the order they were added).
    void feed(double time, InputQueue& queue);
    bool empty() const { return _next >= _items.size(); }
    std::size_t remaining() const { return _items.size() - _next; }
    // The time of the next item not yet fed (or a negative value when none is left).
    double nextTime() const;

private:
    struct Item {
        double time = 0.0;
        InputItem input;
    };
    void insert(double time, InputItem input);

    std::vector<Item> _items;
    std::size_t _next = 0;
};

}  // namespace engine
