#include "engine/events/InputTimeline.h"

#include <algorithm>

namespace engine {

void InputTimeline::insert(Item item) {
    // Stable by time: after every pending item at the same or an earlier time.
    auto at = std::upper_bound(_items.begin() + static_cast<std::ptrdiff_t>(_next), _items.end(), item.time,
                               [](double time, const Item& other) { return time < other.time; });
    _items.insert(at, std::move(item));
}

void InputTimeline::addTouch(double time, TouchPhase phase, int id, const Vec2& location) {
    addTouches(time, phase, {TouchPoint{id, location}});
}

void InputTimeline::addTouches(double time, TouchPhase phase, const std::vector<TouchPoint>& touches) {
    Item item;
    item.time = time;
    item.kind = Item::Kind::TOUCHES;
    item.phase = phase;
    item.touches = touches;
    insert(std::move(item));
}

void InputTimeline::addAcceleration(double time, const Acceleration& acceleration) {
    Item item;
    item.time = time;
    item.kind = Item::Kind::ACCELERATION;
    item.acceleration = acceleration;
    insert(std::move(item));
}

void InputTimeline::addKey(double time, KeyCode key, bool pressed) {
    Item item;
    item.time = time;
    item.kind = Item::Kind::KEY;
    item.key = key;
    item.pressed = pressed;
    insert(std::move(item));
}

void InputTimeline::feed(double time, InputQueue& queue) {
    // A little slack so that an item at t = n / 60 lands in frame n despite rounding.
    const double due = time + 1e-9;
    while (_next < _items.size() && _items[_next].time <= due) {
        const Item& item = _items[_next++];
        switch (item.kind) {
        case Item::Kind::TOUCHES: queue.pushTouches(item.phase, item.touches); break;
        case Item::Kind::ACCELERATION: queue.pushAcceleration(item.acceleration); break;
        case Item::Kind::KEY: queue.pushKey(item.key, item.pressed); break;
        }
    }
}

double InputTimeline::nextTime() const { return empty() ? -1.0 : _items[_next].time; }

}  // namespace engine
