/*
 * Holds timed input sorted by time and hands it to an InputQueue once it is due. Entries before
 * _next have been fed and stay in the list; feed only moves _next forward, and insert never places
 * anything before it.
 */
#include "engine/events/InputTimeline.h"

#include <algorithm>

namespace engine {

void InputTimeline::insert(double time, InputItem input) {
    // Stable by time: after every pending item at the same or an earlier time.
    auto at = std::upper_bound(_items.begin() + static_cast<std::ptrdiff_t>(_next), _items.end(), time,
                               [](double when, const Item& other) { return when < other.time; });
    // With 1.0 and 2.0 pending, another 1.0 goes between them. An item older than those already
    // fed lands at _next and goes out with the next feed.
    _items.insert(at, Item{time, std::move(input)});
}

void InputTimeline::addTouch(double time, TouchPhase phase, int id, const Vec2& location) {
    addTouches(time, phase, {TouchPoint{id, location}});
}

void InputTimeline::addTouches(double time, TouchPhase phase, const std::vector<TouchPoint>& touches) {
    InputItem item;
    item.kind = InputItem::Kind::TOUCHES;
    item.phase = phase;
    item.touches = touches;
    insert(time, std::move(item));
}

void InputTimeline::addAcceleration(double time, const Acceleration& acceleration) {
    InputItem item;
    item.kind = InputItem::Kind::ACCELERATION;
    item.acceleration = acceleration;
    insert(time, std::move(item));
}

void InputTimeline::addKey(double time, KeyCode key, bool pressed) {
    InputItem item;
    item.kind = InputItem::Kind::KEY;
    item.key = key;
    item.pressed = pressed;
    insert(time, std::move(item));
}

void InputTimeline::feed(double time, InputQueue& queue) {
    // A little slack so that an item at t = n / 60 lands in frame n despite rounding.
    const double due = time + 1e-9;
    while (_next < _items.size() && _items[_next].time <= due) {
        const InputItem& item = _items[_next++].input;
        switch (item.kind) {
        case InputItem::Kind::TOUCHES: queue.pushTouches(item.phase, item.touches); break;
        case InputItem::Kind::ACCELERATION: queue.pushAcceleration(item.acceleration); break;
        case InputItem::Kind::KEY: queue.pushKey(item.key, item.pressed); break;
        }
    }
}

// The negative value marks an empty timeline, so test for it before comparing times.
double InputTimeline::nextTime() const { return empty() ? -1.0 : _items[_next].time; }

}  // namespace engine
