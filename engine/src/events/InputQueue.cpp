/*
 * Collects input under a mutex and turns it into events when dispatchPending runs. The pending
 * list is swapped out in one locked step, so callbacks run without the lock and may push more
 * input, which waits for the next dispatchPending. Fingers become Touch objects that stay in
 * _active from BEGAN until ENDED or CANCELLED. The mutex covers _pending only, so dispatching and
 * clear must not overlap on different threads. With deliver false, touches are still tracked, but
 * only their end or cancellation is sent.
 */
#include "engine/events/InputQueue.h"

#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

#include <algorithm>

namespace engine {

InputQueue::~InputQueue() { clear(); }

void InputQueue::pushTouch(TouchPhase phase, int id, const Vec2& location) {
    pushTouches(phase, {TouchPoint{id, location}});
}

void InputQueue::pushTouches(TouchPhase phase, const std::vector<TouchPoint>& touches) {
    // Dropped here because dispatchTouches reads an empty ENDED or CANCELLED item as all active
    // touches.
    if (touches.empty()) return;
    Item item;
    item.kind = Item::Kind::TOUCHES;
    item.phase = phase;
    item.touches = touches;
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(item));
}

void InputQueue::pushCancelAllTouches() {
    // An empty list of cancelled touches means all that are active when it is dispatched.
    Item item;
    item.kind = Item::Kind::TOUCHES;
    item.phase = TouchPhase::CANCELLED;
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(item));
}

void InputQueue::pushAcceleration(const Acceleration& acceleration) {
    Item item;
    item.kind = Item::Kind::ACCELERATION;
    item.acceleration = acceleration;
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(item));
}

void InputQueue::pushKey(KeyCode key, bool pressed) {
    Item item;
    item.kind = Item::Kind::KEY;
    item.key = key;
    item.pressed = pressed;
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(item));
}

std::size_t InputQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pending.size();
}

Touch* InputQueue::findActive(int id) const {
    auto it = std::find_if(_active.begin(), _active.end(), [id](const Touch* t) { return t->getId() == id; });
    return it == _active.end() ? nullptr : *it;
}

void InputQueue::dispatchPending(EventDispatcher& dispatcher, bool deliver) {
    std::vector<Item> items;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        items.swap(_pending);
    }
    for (const Item& item : items) {
        switch (item.kind) {
        case Item::Kind::TOUCHES: dispatchTouches(item, dispatcher, deliver); break;
        case Item::Kind::ACCELERATION:
            if (deliver) {
                EventAcceleration event(item.acceleration);
                dispatcher.dispatchEvent(&event);
            }
            break;
        case Item::Kind::KEY:
            if (deliver) {
                EventKeyboard event(item.key, item.pressed);
                dispatcher.dispatchEvent(&event);
            }
            break;
        }
    }
}

void InputQueue::dispatchTouches(const Item& item, EventDispatcher& dispatcher, bool deliver) {
    std::vector<Touch*> touches;
    EventTouch event;
    switch (item.phase) {
    case TouchPhase::BEGAN:
        event.setEventCode(EventTouch::EventCode::BEGAN);
        for (const TouchPoint& point : item.touches) {
            // This also catches an id repeated within one batch, since each new touch joins
            // _active at once.
            if (findActive(point.id)) continue;  // a finger cannot land twice
            if (_active.size() >= MAX_TOUCHES) {
                // Logged once per overflow; the flag is reset when the last finger lifts.
                if (!_reportedTouchLimit)
                    log("input: %zu touches are down already; touch %d is ignored", MAX_TOUCHES, point.id);
                _reportedTouchLimit = true;
                continue;
            }
            // The reference that comes with new belongs to the queue and is given back when the
            // touch ends or in clear.
            auto* touch = new Touch();
            touch->setTouchInfo(point.id, point.location);
            _active.push_back(touch);
            touches.push_back(touch);
        }
        // Touches are recorded even when not delivered, so that their later moves and lifts find a
        // matching entry.
        if (deliver && !touches.empty()) {
            event.setTouches(touches);
            dispatcher.dispatchEvent(&event);
        }
        return;
    case TouchPhase::MOVED: {
        bool any = false;
        for (const TouchPoint& point : item.touches) {
            if (Touch* touch = findActive(point.id)) {
                touch->setTouchInfo(point.id, point.location);
                any = true;
            }
        }
        if (deliver && any) {
            event.setEventCode(EventTouch::EventCode::MOVED);
            // The event lists all active touches, not just the moved ones: with fingers 1 and 2
            // down and only 2 moving, both are in it. Ids that are not active are ignored.
            event.setTouches(_active);
            dispatcher.dispatchEvent(&event);
        }
        return;
    }
    case TouchPhase::ENDED:
    case TouchPhase::CANCELLED:
        event.setEventCode(item.phase == TouchPhase::ENDED ? EventTouch::EventCode::ENDED
                                                           : EventTouch::EventCode::CANCELLED);
        if (item.touches.empty()) {
            touches = _active;
        } else {
            for (const TouchPoint& point : item.touches) {
                if (Touch* touch = findActive(point.id)) {
                    touch->setTouchInfo(point.id, point.location);
                    touches.push_back(touch);
                }
            }
        }
        if (touches.empty()) return;
        event.setTouches(touches);
        // Sent even when deliver is false, so that listeners which claimed a touch earlier can let
        // go of it.
        dispatcher.dispatchEvent(&event);
        // Released only after the dispatch, because the event and its listeners work with these
        // raw pointers.
        for (Touch* touch : touches) {
            std::erase(_active, touch);
            touch->release();
        }
        if (_active.empty()) _reportedTouchLimit = false;
        return;
    }
}

void InputQueue::clear() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _pending.clear();
    }
    // Gives back the queue's reference to touches still down; no event is sent for them.
    for (Touch* touch : _active) touch->release();
    _active.clear();
}

}  // namespace engine
